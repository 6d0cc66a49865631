// The program's global allocation functions. A request that cannot be met
// ends the run through the fatal error, "分配 N 字节内存失败!", instead of an
// uncaught std::bad_alloc and an abort with no word to the user.
//
// A new-handler (std::set_new_handler) is told nothing of the request, so it
// could not name the size; replacing operator new itself can. The standard
// contract stays: a new-handler someone installs is still called first and
// may free memory, and the nothrow forms still give a null pointer, since
// their callers check for it. Every form allocates with malloc or
// posix_memalign and every delete frees with free, so memory from either
// side of a library boundary is released alike.
#include <pthread.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <new>
#include <string>
#include <string_view>

#include "platform/fatal_error_hook.h"

namespace {

// The thread that ran the static initialisers: the user-interface thread.
const pthread_t uiThread = pthread_self();
std::atomic<bool> reporting{false};

[[noreturn]] void memoryExhausted(std::size_t size) {
  char message[64];
  // The full count; "%d" would show a large request as a negative number.
  std::snprintf(message, sizeof message, "分配 %zu 字节内存失败!", size);
  // The report needs memory of its own (the box, its text), and only the
  // user-interface thread may show a box. When either fails, standard error
  // is all that is left.
  if (reporting.exchange(true) || !pthread_equal(pthread_self(), uiThread)) {
    const std::string_view prefix = "运行时出错!\n错误信息：";
    (void)!write(STDERR_FILENO, prefix.data(), prefix.size());
    (void)!write(STDERR_FILENO, message, std::char_traits<char>::length(message));
    (void)!write(STDERR_FILENO, "\n", 1);
    _exit(255);
  }
  vantelo::platform::raiseFatalError(message, 0);
}

void* tryAllocate(std::size_t size, std::size_t alignment) {
  if (size == 0) size = 1;
  if (alignment <= __STDCPP_DEFAULT_NEW_ALIGNMENT__) return std::malloc(size);
  void* memory = nullptr;
  return ::posix_memalign(&memory, alignment, size) == 0 ? memory : nullptr;
}

// Tries, lets an installed new-handler make room, tries again; without one
// the request has failed. With mayFail the caller gets nullptr instead.
void* allocate(std::size_t size, std::size_t alignment, bool mayFail) {
  for (;;) {
    if (void* memory = tryAllocate(size, alignment)) return memory;
    const std::new_handler handler = std::get_new_handler();
    if (handler == nullptr) {
      if (mayFail) return nullptr;
      memoryExhausted(size);
    }
    if (!mayFail) {
      handler();
      continue;
    }
    try {
      handler();
    } catch (const std::bad_alloc&) {
      return nullptr;
    }
  }
}

std::size_t alignmentOf(std::align_val_t alignment) { return static_cast<std::size_t>(alignment); }

}  // namespace

void* operator new(std::size_t size) { return allocate(size, 0, false); }
void* operator new[](std::size_t size) { return allocate(size, 0, false); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, true); }
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept { return allocate(size, 0, true); }
void* operator new(std::size_t size, std::align_val_t alignment) {
  return allocate(size, alignmentOf(alignment), false);
}
void* operator new[](std::size_t size, std::align_val_t alignment) {
  return allocate(size, alignmentOf(alignment), false);
}
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignmentOf(alignment), true);
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
  return allocate(size, alignmentOf(alignment), true);
}

void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete[](void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t) noexcept { std::free(memory); }
void operator delete(void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete[](void* memory, std::size_t, std::align_val_t) noexcept { std::free(memory); }
void operator delete(void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
void operator delete[](void* memory, std::align_val_t, const std::nothrow_t&) noexcept { std::free(memory); }
