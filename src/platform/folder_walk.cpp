// The link-refusing walk to a file's folder; see folder_walk.h.
#include "platform/folder_walk.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/files.h"

namespace tromml::platform {

namespace {

// Reaches a file's folder one part at a time, opening each part relative to the descriptor of the
// folder before it, so renaming a folder already entered cannot redirect the walk. walkToFolderOf
// goes through the parts, enter opens or makes each one, and a failure's errno travels back into
// the returned FolderWalk.
constexpr int kFolderFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;

// Enters the folder `part` of `folder`; one that only the installed data has (`folderName`,
// relative to the working folder) is made first in a relative walk.
Descriptor enter(const Descriptor& folder, const std::string& part, const std::string& folderName, bool relative) {
  Descriptor next(::openat(folder.get(), part.c_str(), kFolderFlags));
  // EEXIST counts as success because something else may have made the folder since the first open;
  // the second open still refuses a link there.
  if (next.get() < 0 && errno == ENOENT && relative && installedDataHasFolder(folderName) &&
      (::mkdirat(folder.get(), part.c_str(), 0755) == 0 || errno == EEXIST)) {
    next = Descriptor(::openat(folder.get(), part.c_str(), kFolderFlags));
  }
  return next;
}

// A failed open's errno does not reliably tell a link from a plain file, so the entry itself is
// examined.
bool isLink(const Descriptor& folder, const std::string& part) {
  struct stat info {};
  return ::fstatat(folder.get(), part.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode);
}

FolderWalk stopped(WalkStop stop, const std::string& part, int error) {
  FolderWalk walk;
  walk.stop = stop;
  walk.part = part;
  walk.error = error;
  return walk;
}

}  // namespace

Descriptor::~Descriptor() {
  if (fd_ < 0) return;
  const int error = errno;
  ::close(fd_);
  errno = error;
}

Descriptor& Descriptor::operator=(Descriptor&& other) noexcept {
  if (this != &other) {
    // Takes over the former descriptor and closes it on return.
    Descriptor old(fd_);
    fd_ = other.fd_;
    other.fd_ = -1;
  }
  return *this;
}

FolderWalk walkToFolderOf(const std::string& name, const std::vector<std::string>& parts) {
  const bool relative = name.front() != '/';
  FolderWalk walk;
  walk.folder = Descriptor(::open(relative ? "." : "/", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (walk.folder.get() < 0) return stopped(WalkStop::Start, "", errno);
  std::string folderName;  // the folders entered so far
  // The last part is never entered: for "a/b/c.txt" folderName becomes "a", then "a/b".
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    const std::string& part = parts[i];
    if (part == "..") return stopped(WalkStop::ParentStep, part, EPERM);
    folderName += (folderName.empty() ? "" : "/") + part;
    Descriptor next = enter(walk.folder, part, folderName, relative);
    if (next.get() < 0) {
      // Saved first, since isLink's fstatat may overwrite errno.
      const int error = errno;
      return stopped(isLink(walk.folder, part) ? WalkStop::LinkOnTheWay : WalkStop::Folder, part, error);
    }
    walk.folder = std::move(next);
  }
  if (parts.back() == "..") return stopped(WalkStop::ParentStep, parts.back(), EPERM);
  return walk;
}

}  // namespace tromml::platform
