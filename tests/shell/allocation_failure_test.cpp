// A memory request that cannot be met, in a child with a small address space.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <new>
#include <vector>

namespace {

constexpr std::size_t kGiB = 1024u * 1024 * 1024;

// Room for what the child has mapped already plus 256 MiB: small requests
// still succeed, so the report itself can be made.
void limitAddressSpace() {
  std::ifstream statm("/proc/self/statm");
  std::size_t pages = 0;
  statm >> pages;
  const rlim_t bytes = pages * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE)) + 256u * 1024 * 1024;
  const rlimit limit{bytes, bytes};
  if (::setrlimit(RLIMIT_AS, &limit) != 0) std::_Exit(3);
}

// The error box falls back to standard error without a display.
void withoutDisplay() {
  ::unsetenv("DISPLAY");
  ::unsetenv("WAYLAND_DISPLAY");
}

template <typename T>
void keep(T* memory) {
  std::printf("%p\n", static_cast<void*>(memory));
}

struct alignas(4096) Page {
  char bytes[4096];
};

struct RequestCase {
  const char* name;
  std::function<void()> request;
  int exitCode;
  const char* output;  // on standard error
};

void PrintTo(const RequestCase& c, std::ostream* out) { *out << c.name; }

class UnmetRequest : public ::testing::TestWithParam<RequestCase> {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer reserves more address space than any small limit allows";
#endif
    GTEST_FLAG_SET(death_test_style, "threadsafe");
  }
};

TEST_P(UnmetRequest, IsTheFatalErrorNamingItsSize) {
  const RequestCase& c = GetParam();
  EXPECT_EXIT(
      {
        withoutDisplay();
        limitAddressSpace();
        c.request();
        std::_Exit(0);
      },
      ::testing::ExitedWithCode(c.exitCode), c.output);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnmetRequest,
    ::testing::Values(
        RequestCase{"Object", [] { keep(new char[kGiB]); }, 255,
                    "运行时出错!\r\n\r\n错误信息：分配 1073741824 字节内存失败!\r\n"},
        RequestCase{"ContainerGrowth", [] {
                      std::vector<char> grown(kGiB + 1);
                      keep(grown.data());
                    }, 255,
                    "错误信息：分配 1073741825 字节内存失败!\r\n"},
        RequestCase{"OverAlignedObject", [] { keep(new Page[kGiB / sizeof(Page)]); }, 255,
                    "错误信息：分配 1073741824 字节内存失败!\r\n"},
        // Sizes past what an int holds are shown whole.
        RequestCase{"BeyondTwoGiB", [] { keep(new char[3 * kGiB]); }, 255,
                    "错误信息：分配 3221225472 字节内存失败!\r\n"},
        // A caller that asked for nothrow handles the null itself.
        RequestCase{"NothrowGivesNull",
                    [] {
                      char* memory = new (std::nothrow) char[kGiB];
                      std::fputs(memory == nullptr ? "got null" : "got memory", stderr);
                    },
                    0, "got null"},
        // An installed new-handler is asked first, and may make room.
        RequestCase{"NewHandlerIsAskedFirst",
                    [] {
                      std::set_new_handler([] {
                        std::fputs("handler asked; ", stderr);
                        std::set_new_handler(nullptr);
                      });
                      keep(new char[kGiB]);
                    },
                    255, "handler asked; .*错误信息：分配 1073741824 字节内存失败!"}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
