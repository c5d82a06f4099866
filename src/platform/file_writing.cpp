#include "platform/file_writing.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <random>
#include <vector>

#include "platform/file_names.h"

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
  for (const std::string& part : parts) {
    if (part == "..") {
      error = reason(path, "\"..\" leads out of its folder");
      return false;
    }
  }

  Descriptor folder(::open(name.front() == '/' ? "/" : ".", O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  for (std::size_t i = 0; i + 1 < parts.size(); ++i) {
    if (folder.get() < 0) break;
    Descriptor next(::openat(folder.get(), parts[i].c_str(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC));
    if (next.get() < 0) {
      const int openError = errno;
      struct stat info {};
      if (::fstatat(folder.get(), parts[i].c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISLNK(info.st_mode)) {
        error = reason(path, "the folder " + parts[i] + " on its way is a symbolic link");
      } else {
        error = reason(path, "the folder " + parts[i] + ": " + std::strerror(openError));
      }
      return false;
    }
    folder = std::move(next);
  }
  if (folder.get() < 0) {
    error = systemReason(path, errno);
    return false;
  }

  const std::string& fileName = parts.back();
  struct stat existing {};
  if (::fstatat(folder.get(), fileName.c_str(), &existing, AT_SYMLINK_NOFOLLOW) == 0 && !S_ISREG(existing.st_mode)) {
    error = reason(path, S_ISLNK(existing.st_mode) ? "it is a symbolic link" : "it is not a plain file");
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
  if (!writeAll(file.get(), bytes) || ::fsync(file.get()) != 0 ||
      ::renameat(folder.get(), temporary.c_str(), folder.get(), fileName.c_str()) != 0) {
    error = systemReason(path, errno);
    ::unlinkat(folder.get(), temporary.c_str(), 0);
    return false;
  }
  ::fsync(folder.get());  // the rename itself reaches the disk
  return true;
}

}  // namespace tromml::platform
