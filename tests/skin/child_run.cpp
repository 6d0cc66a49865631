/*
 * Runs a test's child program with a given environment and its stdout piped back, optionally with
 * a read-only directory, a file-size limit and a deadline. startChild forks and does the setup in
 * the child, exiting 127 if any step fails; finishChild reads stdout until end of file or the
 * deadline, kills the child on timeout and reaps it. Each StartedChild goes to finishChild once,
 * since that call closes the pipe and sets pid to -1; runChild chains the two.
 */
#include "child_run.h"

#include <fcntl.h>
#include <poll.h>
#include <sched.h>
#include <signal.h>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>

namespace vantelo::test {

namespace {

// A failed execve also exits with this code, so a setup failure and a missing program both show up
// as exit status 127.
constexpr int kSetupFailed = 127;

// The pointers point into the strings, so texts must outlive the result and must not change size.
std::vector<char*> pointers(std::vector<std::string>& texts) {
  std::vector<char*> result;
  for (auto& text : texts) result.push_back(text.data());
  result.push_back(nullptr);
  return result;
}

bool mountReadOnly(const char* directory) {
  // Without root the directory's own mode is changed, not a per-child view of it.
  if (::geteuid() != 0) return ::chmod(directory, 0555) == 0;
  // New mount namespace, then all mounts made private so the bind mount does not spread to the
  // parent; a bind mount cannot be made read-only in the same step, hence the separate remount.
  return ::unshare(CLONE_NEWNS) == 0 && ::mount(nullptr, "/", nullptr, MS_REC | MS_PRIVATE, nullptr) == 0 &&
         ::mount(directory, directory, nullptr, MS_BIND, nullptr) == 0 &&
         ::mount(nullptr, directory, nullptr, MS_REMOUNT | MS_BIND | MS_RDONLY, nullptr) == 0;
}

bool limitFileSize(long long bytes) {
  if (bytes < 0) return true;
  const rlimit limit{static_cast<rlim_t>(bytes), static_cast<rlim_t>(bytes)};
  // An ignored signal stays ignored across execve, so the program inherits SIGXFSZ as ignored.
  return ::signal(SIGXFSZ, SIG_IGN) != SIG_ERR && ::setrlimit(RLIMIT_FSIZE, &limit) == 0;
}

}  // namespace

StartedChild startChild(const std::string& program, const std::vector<std::string>& arguments,
                        const std::vector<std::string>& environment, const ChildOptions& options) {
  std::vector<std::string> argvTexts{program};
  argvTexts.insert(argvTexts.end(), arguments.begin(), arguments.end());
  std::vector<std::string> envTexts = environment;
  // A sanitizer build's settings (suppressions, leak checking) hold for the
  // child too; elsewhere these are not set.
  for (const char* name : {"ASAN_OPTIONS", "LSAN_OPTIONS", "UBSAN_OPTIONS"}) {
    if (const char* value = std::getenv(name)) envTexts.push_back(std::string(name) + "=" + value);
  }
  const auto argv = pointers(argvTexts);
  const auto envp = pointers(envTexts);

  StartedChild child;
  child.deadlineSeconds = options.deadlineSeconds;
  int pipeEnds[2];
  // O_CLOEXEC keeps both original pipe ends out of the new program; dup2 gives fd 1 without that
  // flag. On failure pid stays -1, which finishChild reports as never started.
  if (::pipe2(pipeEnds, O_CLOEXEC) != 0) return child;
  const pid_t pid = ::fork();
  if (pid < 0) {
    ::close(pipeEnds[0]);
    ::close(pipeEnds[1]);
    return child;
  }
  if (pid == 0) {
    ::dup2(pipeEnds[1], STDOUT_FILENO);
    const std::string& readOnly = options.readOnlyDirectory;
    if (!readOnly.empty() && !mountReadOnly(readOnly.c_str())) _exit(kSetupFailed);
    if (!limitFileSize(options.fileSizeLimit)) _exit(kSetupFailed);
    if (::chdir("/") != 0) _exit(kSetupFailed);
    ::execve(program.c_str(), argv.data(), envp.data());
    _exit(kSetupFailed);
  }
  ::close(pipeEnds[1]);
  child.pid = pid;
  child.output = pipeEnds[0];
  return child;
}

ChildRun finishChild(StartedChild& child) {
  ChildRun run;
  if (child.pid < 0) return run;
  // The deadline counts from this call, not from startChild.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(child.deadlineSeconds);
  char buffer[4096];
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) {
      run.timedOut = true;
      ::kill(child.pid, SIGKILL);
      break;
    }
    pollfd ready{child.output, POLLIN, 0};
    // The timeout is the remaining milliseconds; a 0 result loops back to the deadline check
    // above.
    const int polled = ::poll(&ready, 1, static_cast<int>(left.count()));
    if (polled < 0 && errno == EINTR) continue;
    if (polled == 0) continue;  // the deadline is checked above
    const ssize_t n = ::read(child.output, buffer, sizeof buffer);
    if (n < 0 && errno == EINTR) continue;
    // Zero is end of file; any other read error also ends the loop.
    if (n <= 0) break;
    run.output.append(buffer, static_cast<std::size_t>(n));
  }
  ::close(child.output);
  int status = 0;
  while (::waitpid(child.pid, &status, 0) < 0 && errno == EINTR) {
  }
  child.pid = -1;
  // A child killed by a signal, including after a timeout, leaves exitStatus at -1.
  if (WIFEXITED(status)) run.exitStatus = WEXITSTATUS(status);
  return run;
}

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const ChildOptions& options) {
  StartedChild child = startChild(program, arguments, environment, options);
  return finishChild(child);
}

ChildRun runChild(const std::string& program, const std::vector<std::string>& arguments,
                  const std::vector<std::string>& environment, const std::string& readOnlyDirectory) {
  ChildOptions options;
  options.readOnlyDirectory = readOnlyDirectory;
  return runChild(program, arguments, environment, options);
}

}  // namespace vantelo::test
