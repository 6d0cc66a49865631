// A stand-in for SkinH_EL.dll where a test must see what the program hands the
// library. It appends one line per event to the file named by SKIN_RECORD and
// keeps the skin data it was given in SKIN_RECORD + ".data".
// Built twice: with SkinH_AttachRes, and (RECORDER_WITHOUT_ATTACH) without it.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

void record(const std::string& line) {
  const char* file = std::getenv("SKIN_RECORD");
  if (!file) return;
  if (FILE* out = std::fopen(file, "a")) {
    std::fputs((line + "\n").c_str(), out);
    std::fclose(out);
  }
}

// Shows that the program unloads the library before it ends.
__attribute__((destructor)) void recordUnload() { record("unloaded"); }

}  // namespace

#ifndef RECORDER_WITHOUT_ATTACH
extern "C" __attribute__((visibility("default"))) int SkinH_AttachRes(const unsigned char* data, int length,
                                                                    const char* password, int a, int b,
                                                                    int c) {
  // snprintf rather than std::to_string: the latter brings in a GNU unique
  // symbol, which would make the loader refuse ever to unload this library.
  const char* start = !data ? "null" : length >= 4 && std::memcmp(data, ".SHE", 4) == 0 ? ".SHE" : "other";
  const std::string text = password ? "\"" + std::string(password) + "\"" : "nullptr";
  char line[256];
  std::snprintf(line, sizeof line, "attach %s %d %s %d %d %d", start, length, text.c_str(), a, b, c);
  record(line);
  if (data && length > 0) {
    if (FILE* out = std::fopen((std::string(std::getenv("SKIN_RECORD")) + ".data").c_str(), "wb")) {
      std::fwrite(data, 1, static_cast<std::size_t>(length), out);
      std::fclose(out);
    }
    // The program promises a private, writable copy: writing to the stored
    // read-only skin instead would fault here.
    const_cast<unsigned char*>(data)[0] = 0;
  }
  return 0;
}
#else
extern "C" __attribute__((visibility("default"))) int SkinH_Detach() { return 0; }
#endif
