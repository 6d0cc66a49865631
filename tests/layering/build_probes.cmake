# Builds each probe on its own, one after another (two builds at once would
# share the build tree's logs), and passes only if every one of them fails
# because the header it includes cannot be found.
set(failures "")
foreach(entry IN LISTS PROBES)
  string(REPLACE "=" ";" parts ${entry})
  list(GET parts 0 probe)
  list(GET parts 1 header)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    string(APPEND failures "${probe}: ${header} is visible\n")
  elseif(NOT output MATCHES "${header}: No such file or directory")
    string(APPEND failures "${probe}: failed for another reason:\n${output}\n")
  else()
    message(STATUS "${probe}: ${header} not visible")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
