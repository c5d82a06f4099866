// Lock files beside the player's files; see file_lock.h.
#include "platform/file_lock.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstring>

#include "platform/file_names.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/folder_walk.h"

namespace tromml::platform {

namespace {

// At most 31 bytes are read, which leaves a zero at the end; a 19-digit number and its newline
// fit.
constexpr std::size_t kLongestLock = 32;

// The process a lock file names; 0 when it names none (empty, cut short, garbage).
long holderOf(int folder, const std::string& name) {
  // O_NONBLOCK keeps a pipe in the lock's place from holding up the open, and O_NOFOLLOW makes a
  // link fail it. The result -1 means "not a readable plain file", which takeFileLock leaves in
  // place, while 0 lets it remove the file.
  const Descriptor fd(::openat(folder, name.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  struct stat info {};
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) return -1;
  char text[kLongestLock] = {};
  const ssize_t got = ::read(fd.get(), text, sizeof text - 1);
  long holder = 0;
  if (got <= 0) return 0;
  // "4711" and "4711\n" both give 4711; "4711x", "-5" and a number too large for a long give 0.
  const auto [end, problem] = std::from_chars(text, text + got, holder);
  if (problem != std::errc() || holder <= 0 || (end != text + got && *end != '\n')) return 0;
  return holder;
}

// A process of that number runs (one of another user's counts: it cannot be signalled).
bool processRuns(long process) {
  // Signal 0 delivers nothing and only asks whether the process exists. This process's own number
  // counts as not running, so a lock that already names it is replaced, not reported as held
  // elsewhere.
  return process != ::getpid() && (::kill(static_cast<pid_t>(process), 0) == 0 || errno == EPERM);
}

// On false, errno holds the reason; takeFileLock tells a lock already there (EEXIST) from other
// failures by it.
bool makeLock(int folder, const std::string& name) {
  const Descriptor fd(::openat(folder, name.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
  if (fd.get() < 0) return false;
  const std::string text = std::to_string(::getpid()) + "\n";
  if (::write(fd.get(), text.data(), text.size()) != static_cast<ssize_t>(text.size())) {
    // Saved first, since unlinkat may overwrite it. A short write need not set errno, so 0 becomes
    // EIO.
    const int error = errno;
    ::unlinkat(folder, name.c_str(), 0);
    errno = error == 0 ? EIO : error;
    return false;
  }
  return true;
}

}  // namespace

FileLock takeFileLock(const std::string& path) {
  FileLock lock;
  const auto failed = [&](const std::string& why) {
    lock.error = path + ": no lock, " + why;
    return lock;
  };
  // A zero byte would cut the name short at c_str().
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return failed("not a file name");
  if (workingFolderIsInstalled()) return failed(kInstalledDataReason);
  const std::string name = fileSystemName(path);
  const std::vector<std::string> parts = pathParts(name);
  if (parts.empty()) return failed("not a file name");
  const FolderWalk walk = walkToFolderOf(name, parts);
  if (walk.stop != WalkStop::None) return failed("its folder cannot be entered without a link or \"..\"");
  // Borrowed from walk, which must outlive the loop.
  const int folder = walk.folder.get();
  // Twice at most: a stale lock goes, and a new one is made in its place.
  for (int attempt = 0; attempt < 2; ++attempt) {
    if (makeLock(folder, parts.back())) {
      lock.outcome = LockOutcome::Taken;
      return lock;
    }
    if (errno != EEXIST) return failed(std::strerror(errno));
    const long holder = holderOf(folder, parts.back());
    if (holder < 0) return failed("a link or something other than a plain file is in its place");
    if (holder > 0 && processRuns(holder)) {
      lock.outcome = LockOutcome::HeldElsewhere;
      lock.holder = holder;
      return lock;
    }
    ::unlinkat(folder, parts.back().c_str(), 0);
  }
  return failed("another process took it at the same moment");
}

// Finds the file by the same steps as takeFileLock, so both must change together.
void releaseFileLock(const std::string& path) {
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return;
  if (workingFolderIsInstalled()) return;
  const std::string name = fileSystemName(path);
  const std::vector<std::string> parts = pathParts(name);
  if (parts.empty()) return;
  const FolderWalk walk = walkToFolderOf(name, parts);
  if (walk.stop != WalkStop::None) return;
  // The results 0 and -1 never equal a process number, so an unreadable lock stays.
  if (holderOf(walk.folder.get(), parts.back()) == ::getpid()) ::unlinkat(walk.folder.get(), parts.back().c_str(), 0);
}

}  // namespace tromml::platform
