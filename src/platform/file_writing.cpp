#include "platform/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/file_keeping.h"
#include "platform/file_names.h"
#include "platform/files.h"
#include "platform/folder_walk.h"

namespace tromml::platform {

namespace {

constexpr mode_t kPermissionBits = 0777;

std::string reason(const std::string& path, const std::string& what) { return path + ": not saved, " + what; }

std::string systemReason(const std::string& path, int error) { return reason(path, std::strerror(error)); }

std::string parentStepReason(const std::string& path) { return reason(path, "\"..\" leads out of its folder"); }

bool writeAll(int fd, std::span<const std::uint8_t> bytes) {
  std::size_t written = 0;
  while (written < bytes.size()) {
    const ssize_t done = ::write(fd, bytes.data() + written, bytes.size() - written);
    if (done < 0 && errno == EINTR) continue;
    if (done <= 0) {
      if (done == 0) errno = EIO;
      return false;
    }
    written += static_cast<std::size_t>(done);
  }
  return true;
}

// A name for the temporary file beside `name` that no file has yet (the open makes sure).
std::string temporaryName(const std::string& name, std::mt19937& random) {
  static constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyz0123456789";
  std::string suffix;
  for (int i = 0; i < 8; ++i) suffix += kLetters[random() % (sizeof kLetters - 1)];
  return "." + name + "." + suffix + ".new";
}

// The folder of the file, entered without following a link (folder_walk.h); an invalid
// descriptor with the reason in `error` when the walk stopped short of it.
Descriptor openFolderOf(const std::string& path, const std::string& name, const std::vector<std::string>& parts,
                        std::string& error) {
  FolderWalk walk = walkToFolderOf(name, parts);
  switch (walk.stop) {
    case WalkStop::None:
      return std::move(walk.folder);
    case WalkStop::ParentStep:
      error = parentStepReason(path);
      break;
    case WalkStop::LinkOnTheWay:
      error = reason(path, "the folder " + walk.part + " on its way is a symbolic link");
      break;
    case WalkStop::Folder:
      error = reason(path, "the folder " + walk.part + ": " + std::strerror(walk.error));
      break;
    case WalkStop::Start:
      error = systemReason(path, walk.error);
      break;
  }
  return Descriptor();
}

}  // namespace

bool writeFileWhole(const std::string& path, std::span<const std::uint8_t> bytes, std::string& error) {
  if (path.empty() || path.back() == '/' || path.find('\0') != std::string::npos) {
    error = reason(path, "the name is not a file name");
    return false;
  }
  const std::string name = fileSystemName(path);
  const std::vector<std::string> parts = pathParts(name);
  if (parts.empty()) {
    error = reason(path, "the name is not a file name");
    return false;
  }
  // ".." is refused before anything else that might be wrong with the path.
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
    error = parentStepReason(path);
    return false;
  }
  const Descriptor folder = openFolderOf(path, name, parts, error);
  if (folder.get() < 0) return false;

  const std::string& fileName = parts.back();
  struct stat existing {};
  const bool replacing = ::fstatat(folder.get(), fileName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0;
  if (replacing && !S_ISREG(existing.st_mode)) {
    error = reason(path, S_ISLNK(existing.st_mode) ? "it is a symbolic link" : "it is not a plain file");
    return false;
  }
  // The owner's write bit, not access(): the superuser may write anything, yet a file its
  // owner made read-only is meant to stay as it is.
  if (replacing && (existing.st_mode & S_IWUSR) == 0) {
    error = reason(path, "its owner made it read-only");
    return false;
  }

  std::mt19937 random(std::random_device{}());
  std::string temporary;
  Descriptor file;
  for (int attempt = 0; attempt < 16 && file.get() < 0; ++attempt) {
    temporary = temporaryName(fileName, random);
    file = Descriptor(
        ::openat(folder.get(), temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644));
    if (file.get() < 0 && errno != EEXIST) break;
  }
  if (file.get() < 0) {
    error = systemReason(path, errno);
    return false;
  }
  // A replaced file keeps who may read and write it.
  const bool modeKept = !replacing || ::fchmod(file.get(), existing.st_mode & kPermissionBits) == 0;
  if (!modeKept || !writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 ||
      ::renameat(folder.get(), temporary.c_str(), folder.get(), fileName.c_str()) != 0) {
    error = systemReason(path, errno);
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return false;
  }
  ::fsync(folder.get());  // the rename itself reaches the disk
  playerFileChanged(name);
  return true;
}

void removeFile(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  struct stat info {};
  const std::string name = fileSystemName(path);
  if (::lstat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(name.c_str()) == 0) {
    playerFileChanged(name);
  }
}

}  // namespace tromml::platform
