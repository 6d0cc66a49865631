# Builds each probe on its own, one after another (two builds at once would
# share the build tree's logs), and passes only if every one of them fails to
# compile with the message expected of it. PROBES holds "target=message"
# entries, the message a regular expression.
set(failures "")
foreach(entry IN LISTS PROBES)
  string(FIND "${entry}" "=" split)
  string(SUBSTRING "${entry}" 0 ${split} probe)
  math(EXPR split "${split} + 1")
  string(SUBSTRING "${entry}" ${split} -1 expected)
  execute_process(COMMAND ${CMAKE_COMMAND} --build ${BUILD_DIR} --target ${probe}
                  RESULT_VARIABLE result OUTPUT_VARIABLE output ERROR_VARIABLE output)
  if(result EQUAL 0)
    string(APPEND failures "${probe}: compiled\n")
  elseif(NOT output MATCHES "${expected}")
    string(APPEND failures "${probe}: failed for another reason than \"${expected}\":\n${output}\n")
  else()
    message(STATUS "${probe}: refused as expected")
  endif()
endforeach()
if(failures)
  message(FATAL_ERROR "${failures}")
endif()
