// The program side of the deployment tests, run as a child from a copy in a
// temporary directory, which thereby is "the executable's directory".
//   skin_probe ensure       runs ensureSkinEngine
//   skin_probe apply N      runs applySkin(N)
// then unloads the run-time libraries as shutdown does and records "shutdown".
// A fatal error prints "fatal CODE: MESSAGE" and exits 255, like the error box.
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "platform/fatal_error_hook.h"
#include "platform/runtime_libraries.h"
#include "skin/apply_skin.h"
#include "skin/ensure_skin_engine.h"

int main(int argc, char** argv) {
  vantelo::platform::setFatalErrorHandler([](const std::string& message, int code) {
    std::printf("fatal %d: %s\n", code, message.c_str());
    std::fflush(stdout);
    _exit(255);
  });
  const std::string mode = argc > 1 ? argv[1] : "";
  if (mode == "ensure" && argc == 2) {
    vantelo::skin::ensureSkinEngine();
  } else if (mode == "apply" && argc == 3) {
    vantelo::skin::applySkin(std::atoi(argv[2]));
  } else {
    std::fprintf(stderr, "usage: skin_probe ensure | apply N\n");
    return 2;
  }
  vantelo::platform::unloadAllRuntimeLibraries();
  if (const char* file = std::getenv("SKIN_RECORD")) {
    if (FILE* out = std::fopen(file, "a")) {
      std::fputs("shutdown\n", out);
      std::fclose(out);
    }
  }
  return 0;
}
