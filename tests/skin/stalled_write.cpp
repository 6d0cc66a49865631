// Preloaded into one skin_probe run to hold its first start half-way through
// writing the library, as a slow disk or a preempted process would, so that
// a second start can be run at exactly that moment. Timing alone would
// almost never hit the gap: the whole file goes out in one write.
//
// The first write to a file named after the library (SkinH_EL.dll, or any
// temporary name holding it) writes half of its bytes, creates
// "$SKIN_WRITE_GATE.reached" and waits until "$SKIN_WRITE_GATE" exists; it
// then reports the half it wrote, and the program writes the rest itself.
#include <dlfcn.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <ctime>
#include <string>

namespace {

bool stalledOnce = false;

bool namesTheLibrary(int fd) {
  char target[4096];
  const std::string link = "/proc/self/fd/" + std::to_string(fd);
  const ssize_t length = ::readlink(link.c_str(), target, sizeof target - 1);
  if (length <= 0) return false;
  target[length] = '\0';
  const char* name = std::strrchr(target, '/');
  return name != nullptr && std::strstr(name, "SkinH_EL.dll") != nullptr;
}

bool exists(const std::string& path) {
  struct stat status {};
  return ::stat(path.c_str(), &status) == 0;
}

}  // namespace

extern "C" ssize_t write(int fd, const void* data, size_t count) {
  using Write = ssize_t (*)(int, const void*, size_t);
  static const Write realWrite = reinterpret_cast<Write>(::dlsym(RTLD_NEXT, "write"));
  const char* gate = std::getenv("SKIN_WRITE_GATE");
  if (stalledOnce || gate == nullptr || count < 2 || !namesTheLibrary(fd)) return realWrite(fd, data, count);
  stalledOnce = true;
  const ssize_t written = realWrite(fd, data, count / 2);
  ::close(::open((std::string(gate) + ".reached").c_str(), O_WRONLY | O_CREAT | O_CLOEXEC, 0644));
  // The test opens the gate; the bound only keeps a broken test from
  // leaving this process behind for ever.
  const timespec pause{0, 10'000'000};
  for (int waited = 0; !exists(gate) && waited < 6000; ++waited) ::nanosleep(&pause, nullptr);
  return written;
}
