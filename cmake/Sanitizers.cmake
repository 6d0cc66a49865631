# VANTELO_SANITIZE=ON builds the program's own code and its tests with
# AddressSanitizer (leaks included) and UndefinedBehaviorSanitizer.
# scripts/sanitize.sh configures such a build and runs the unit tests in it.
option(VANTELO_SANITIZE "Build with AddressSanitizer and UndefinedBehaviorSanitizer" OFF)

if(VANTELO_SANITIZE)
  # No recovery from undefined behaviour: a finding ends the process with an
  # error, so the test that ran into it fails instead of only logging.
  add_compile_options(-fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer)
  add_link_options(-fsanitize=address,undefined -fno-sanitize-recover=all)
endif()
