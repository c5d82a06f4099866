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

namespace tromml::platform {

namespace {

// A descriptor closed when it goes out of scope.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) ::close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept {
    if (this != &other) {
      if (fd_ >= 0) ::close(fd_);
      fd_ = other.fd_;
      other.fd_ = -1;
    }
    return *this;
  }
  int get() const { return fd_; }

 private:
  int fd_;
};

constexpr mode_t kPermissionBits = 0777;

std::string reason(const std::string& path, const std::string& what) { return path + ": not saved, " + what; }

std::string systemReason(const std::string& path, int error) { return reason(path, std::strerror(error)); }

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

// Enters the folders of parts (all but the last, the file's name) one by one, never
// through a symbolic link; a folder only the installed data has is made in the player's
// folder. The last folder, or an invalid descriptor with the reason in `error`.
Descriptor openFolderOf(const std::string& path, const std::string& name, const std::vector<std::string>& parts,
                        std::string& error) {
  Descriptor folder(::open(name.front() == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  std::string folderName;  // the folders entered so far
  for (std::size_t i = 0; i + 1 < parts.size() && folder.get() >= 0; ++i) {
    folderName += (folderName.empty() ? "" : "/") + parts[i];
    Descriptor next(::openat(folder.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0 && errno == ENOENT && name.front() != '/' && installedDataHasFolder(folderName) &&
        (::mkdirat(folder.get(), parts[i].c_str(), 0755) == 0 || errno == EEXIST)) {
      next = Descriptor(::openat(folder.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    }
    if (next.get() < 0) {
      const int openError = errno;
      struct stat info {};
      if (::fstatat(folder.get(), parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        error = reason(path, "the folder " + parts[i] + " on its way is a symbolic link");
      } else {
        error = reason(path, "the folder " + parts[i] + ": " + std::strerror(openError));
      }
      return Descriptor();
    }
    folder = std::move(next);
  }
  if (folder.get() < 0) error = systemReason(path, errno);
  return folder;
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
  if (std::find(parts.begin(), parts.end(), "..") != parts.end()) {
    error = reason(path, "\"..\" leads out of its folder");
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
  playerFilesChanged();
  return true;
}

void removeFile(const std::string& path) {
  if (path.empty() || path.find('\0') != std::string::npos) return;
  struct stat info {};
  const std::string name = fileSystemName(path);
  if (::lstat(name.c_str(), &info) == 0 && !S_ISDIR(info.st_mode) && ::unlink(name.c_str()) == 0) {
    playerFilesChanged();
  }
}

}  // namespace tromml::platform
