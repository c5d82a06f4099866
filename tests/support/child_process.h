// Runs part of a test, or the real program, in a child process: with its address space
// limited, its stderr captured, its peak resident memory measured and a deadline after
// which it is killed. The limit is not set in the address-sanitized build, whose shadow
// memory alone takes terabytes of address space; its memory is still measured.
#pragma once

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <thread>
#include <vector>

#if defined(__SANITIZE_ADDRESS__)
#define TROMML_ADDRESS_SANITIZED 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define TROMML_ADDRESS_SANITIZED 1
#endif
#endif

namespace tromml::testing {

#ifdef TROMML_ADDRESS_SANITIZED
inline constexpr bool kAddressSpaceCanBeLimited = false;
#else
inline constexpr bool kAddressSpaceCanBeLimited = true;
#endif

struct ChildResult {
  int exitCode = -1;      // -1 when it did not exit by itself
  int signal = 0;         // the signal that ended it, 0 when none
  bool timedOut = false;  // killed at the deadline
  std::int64_t peakResidentBytes = 0;
  std::string errors;  // what it wrote to stderr
};

namespace detail {

inline std::string readFileDescriptor(int fd) {
  std::string text;
  ::lseek(fd, 0, SEEK_SET);
  char buffer[4096];
  for (ssize_t got; (got = ::read(fd, buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<std::size_t>(got));
  return text;
}

// Waits for the child until the deadline, then kills it; fills in how it ended.
inline ChildResult waitFor(pid_t child, int errorsFd, std::chrono::seconds deadline) {
  ChildResult result;
  const auto end = std::chrono::steady_clock::now() + deadline;
  int status = 0;
  rusage usage{};
  for (;;) {
    const pid_t done = ::wait4(child, &status, WNOHANG, &usage);
    if (done == child) break;
    if (done < 0) return result;
    if (std::chrono::steady_clock::now() > end) {
      ::kill(child, SIGKILL);
      ::wait4(child, &status, 0, &usage);
      result.timedOut = true;
      break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  if (WIFEXITED(status)) result.exitCode = WEXITSTATUS(status);
  if (WIFSIGNALED(status)) result.signal = WTERMSIG(status);
  result.peakResidentBytes = static_cast<std::int64_t>(usage.ru_maxrss) * 1024;
  result.errors = readFileDescriptor(errorsFd);
  return result;
}

inline void limitAddressSpace(std::uint64_t bytes) {
  if (!kAddressSpaceCanBeLimited) return;
  const rlimit limit{bytes, bytes};
  ::setrlimit(RLIMIT_AS, &limit);
}

}  // namespace detail

// Runs body in a forked child under the address-space limit; its result is the exit code.
inline ChildResult runInChild(const std::function<int()>& body, std::uint64_t addressSpaceLimit,
                              std::chrono::seconds deadline) {
  std::FILE* errors = std::tmpfile();
  if (errors == nullptr) return {};
  std::fflush(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    ::dup2(::fileno(errors), STDERR_FILENO);
    detail::limitAddressSpace(addressSpaceLimit);
    const int code = body();
    std::fflush(nullptr);
    ::_exit(code);  // no exit handlers: the child shares the parent's test state
  }
  ChildResult result = child > 0 ? detail::waitFor(child, ::fileno(errors), deadline) : ChildResult{};
  std::fclose(errors);
  return result;
}

// Runs the program with the arguments (argv[0] included) and extra environment entries,
// under the address-space limit, stdin and stdout on /dev/null.
inline ChildResult runProgram(const std::vector<std::string>& argv, const std::vector<std::string>& environment,
                              std::uint64_t addressSpaceLimit, std::chrono::seconds deadline) {
  return runInChild(
      [&] {
        for (const std::string& entry : environment) ::putenv(const_cast<char*>(entry.c_str()));
        const int null = ::open("/dev/null", O_RDWR);
        ::dup2(null, STDIN_FILENO);
        ::dup2(null, STDOUT_FILENO);
        std::vector<char*> args;
        for (const std::string& arg : argv) args.push_back(const_cast<char*>(arg.c_str()));
        args.push_back(nullptr);
        ::execv(args[0], args.data());
        return 127;
      },
      addressSpaceLimit, deadline);
}

}  // namespace tromml::testing
