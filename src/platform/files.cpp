// The file handle table behind the data-file readers (resource list, style sheet, level
// files) and readWholeFile for the preference reader. Disk files are read through a fixed
// buffer, so a huge file costs bounded memory; memory files hold their bytes in the same
// buffer and simply never refill, which makes both kinds behave alike. The level loader
// parses whole records in that buffer through peekBytes and skipBytes.
#include "platform/files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <limits>

#include "platform/file_names.h"
#include "platform/folder_walk.h"
#include "platform/little_endian.h"
#include "platform/stderr_report.h"

namespace tromml::platform {

namespace {

constexpr std::size_t kReadBufferSize = 64 * 1024;

bool isUsablePath(const std::string& path) {
  // A zero byte would silently cut the name short at the system call.
  return !path.empty() && path.find('\0') == std::string::npos;
}

// The installed data under the working folder; empty when there is none.
std::string& installedDataFolder() {
  static std::string folder;
  return folder;
}

// The name a data file is read under: a relative name in the working folder when anything
// of that name is there (a link too), else in the installed data folder when one is set.
std::string readableName(const std::string& path) {
  if (installedDataFolder().empty() || path.front() == '/') return path;
  struct stat info {};
  if (::lstat(fileSystemName(path).c_str(), &info) == 0 || (errno != ENOENT && errno != ENOTDIR)) return path;
  return installedDataFolder() + "/" + path;
}

bool isLineEnd(std::uint8_t byte) { return byte == '\n' || byte == '\r' || byte == 0; }

// read() that retries when interrupted; a negative result is a real error.
ssize_t readSome(int fd, std::uint8_t* into, std::size_t count) {
  for (;;) {
    const ssize_t got = ::read(fd, into, count);
    if (got >= 0 || errno != EINTR) return got;
  }
}

// Opens path with flags and keeps it only when it is a regular file, so a folder, a pipe
// or a device never reaches a reader (O_NONBLOCK keeps the open of a pipe from hanging).
// A relative name is read from the working folder, else from the installed data.
int openRegularFile(const std::string& path, int flags) {
  if (!isUsablePath(path)) return -1;
  const int fd = ::open(fileSystemName(readableName(path)).c_str(), flags | O_CLOEXEC | O_NONBLOCK, 0644);
  if (fd < 0) return -1;
  struct stat info {};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
    ::close(fd);
    errno = EISDIR;  // not a regular file: nothing to read, and nothing to create there
    return -1;
  }
  const int status = ::fcntl(fd, F_GETFL);
  if (status != -1) ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK);
  return fd;
}

// Creates the missing file path empty and opens it, only in the folder its name says: the
// walk there refuses links and ".." (folder_walk.h), and the file is made new (O_EXCL with
// O_NOFOLLOW), so neither a link in its place nor a link on the way can make the game
// create a file anywhere else. A refusal says so on stderr; errno says why it failed.
int createInItsFolder(const std::string& path) {
  if (!isUsablePath(path) || path.back() == '/') return -1;
  const std::string name = fileSystemName(path);
  const std::vector<std::string> parts = pathParts(name);
  if (parts.empty()) return -1;
  const FolderWalk walk = walkToFolderOf(name, parts);
  if (walk.stop == WalkStop::ParentStep) {
    reportRefused(path + ": not created, \"..\" leads out of its folder");
  } else if (walk.stop == WalkStop::LinkOnTheWay) {
    reportRefused(path + ": not created, the folder " + walk.part + " on its way is a symbolic link");
  }
  if (walk.stop != WalkStop::None) {
    errno = walk.error;
    return -1;
  }
  return ::openat(walk.folder.get(), parts.back().c_str(), O_RDONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0644);
}

}  // namespace

struct FileTable::OpenFile {
  int fd = -1;                       // -1 for a memory file
  std::vector<std::uint8_t> buffer;  // the unread bytes are buffer[pos, end)
  std::size_t pos = 0;
  std::size_t end = 0;
  bool exhausted = false;  // the descriptor has nothing more to give

  OpenFile() = default;
  OpenFile(const OpenFile&) = delete;
  OpenFile& operator=(const OpenFile&) = delete;
  ~OpenFile() {
    if (fd >= 0) ::close(fd);
  }

  // Reads until at least `wanted` unread bytes (at most a buffer full) are held, or the
  // descriptor has nothing more to give; the unread bytes move to the buffer's front first.
  void topUp(std::size_t wanted) {
    wanted = std::min(wanted, buffer.size());
    if (end - pos >= wanted || fd < 0 || exhausted) return;
    if (pos > 0) {
      std::copy(buffer.begin() + static_cast<std::ptrdiff_t>(pos), buffer.begin() + static_cast<std::ptrdiff_t>(end),
                buffer.begin());
      end -= pos;
      pos = 0;
    }
    while (end < wanted) {
      const ssize_t got = readSome(fd, buffer.data() + end, buffer.size() - end);
      if (got <= 0) {  // end of file, or a read error that we treat as one
        exhausted = true;
        return;
      }
      end += static_cast<std::size_t>(got);
    }
  }

  // True when at least one unread byte is in the buffer, refilling it when it ran dry.
  bool fill() {
    if (pos < end) return true;
    topUp(1);
    return pos < end;
  }

  std::uint8_t takeByte() { return fill() ? buffer[pos++] : 0; }

  // Four bytes, little-endian; bytes past the end of the file read as zero bits.
  std::uint32_t takeWord() {
    if (end - pos >= 4) {
      pos += 4;
      return readLe32(buffer, pos - 4);
    }
    std::array<std::uint8_t, 4> word{};
    for (std::uint8_t& byte : word) byte = takeByte();
    return readLe32(word, 0);
  }
};

FileTable::FileTable() = default;
FileTable::~FileTable() = default;

FileTable::OpenFile* FileTable::find(FileHandle file) {
  if (!file.none() && file == cachedHandle_) return cachedFile_;
  const auto it = files_.find(file);
  if (it == files_.end()) return nullptr;
  cachedHandle_ = file;
  cachedFile_ = it->second.get();
  return cachedFile_;
}

FileHandle FileTable::add(std::unique_ptr<OpenFile> file) {
  // Handles are never reused; once the counter is spent no more files open.
  if (nextHandle_ <= 0 || nextHandle_ == std::numeric_limits<std::int32_t>::max()) return FileHandle::kNone;
  const FileHandle handle{nextHandle_++};
  files_.emplace(handle, std::move(file));
  return handle;
}

std::int64_t FileTable::fileSize(const std::string& path) const { return fileSizeOf(path); }

std::int64_t fileSizeOf(const std::string& path) {
  if (!isUsablePath(path)) return -1;
  struct stat info {};
  if (::stat(fileSystemName(readableName(path)).c_str(), &info) != 0) return -1;
  if (S_ISDIR(info.st_mode)) return -2;
  return static_cast<std::int64_t>(info.st_size);
}

FileHandle FileTable::openFileForReading(const std::string& path) {
  const int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) return FileHandle::kNone;
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->buffer.resize(kReadBufferSize);
  return add(std::move(file));
}

FileHandle FileTable::openFileForUpdate(const std::string& path) {
  // The readers never write, so an existing file is opened for reading: a write-protected
  // one (a read-only install) is read all the same. Only a missing one is created.
  int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0 && errno == ENOENT) {
    fd = createInItsFolder(path);
    if (fd < 0 && errno == EEXIST) {
      fd = openRegularFile(path, O_RDONLY);  // made meanwhile, or a link that leads nowhere
      if (fd < 0 && errno == ENOENT) reportRefused(path + ": not created, a symbolic link stands in its place");
    }
  }
  if (fd < 0) return FileHandle::kNone;
  auto file = std::make_unique<OpenFile>();
  file->fd = fd;
  file->buffer.resize(kReadBufferSize);
  return add(std::move(file));
}

FileHandle FileTable::openMemoryFile(std::span<const std::uint8_t> bytes) {
  auto file = std::make_unique<OpenFile>();
  file->buffer.assign(bytes.begin(), bytes.end());
  file->end = file->buffer.size();
  return add(std::move(file));
}

std::string FileTable::readLine(FileHandle handle) {
  std::string line;
  OpenFile* file = find(handle);
  if (file == nullptr) return line;
  while (file->fill()) {
    const std::uint8_t* begin = file->buffer.data() + file->pos;
    const std::uint8_t* stop = file->buffer.data() + file->end;
    const std::uint8_t* hit = std::find_if(begin, stop, isLineEnd);
    line.append(reinterpret_cast<const char*>(begin), static_cast<std::size_t>(hit - begin));
    file->pos = static_cast<std::size_t>(hit - file->buffer.data());
    if (hit == stop) continue;  // the line goes on in the next buffer
    const std::uint8_t terminator = file->buffer[file->pos++];
    // CR LF is one line end, also when the LF only arrives with the next buffer.
    if (terminator == '\r' && file->fill() && file->buffer[file->pos] == '\n') ++file->pos;
    return line;
  }
  return line;
}

std::int32_t FileTable::readInt32(FileHandle handle) {
  OpenFile* file = find(handle);
  return file == nullptr ? 0 : static_cast<std::int32_t>(file->takeWord());
}

float FileTable::readFloat(FileHandle handle) {
  OpenFile* file = find(handle);
  if (file == nullptr) return 0.0f;
  // The word's bits as a float (std::bit_cast is missing from the browser build's library).
  const std::uint32_t bits = file->takeWord();
  float value = 0.0f;
  std::memcpy(&value, &bits, sizeof value);
  return value;
}

std::uint8_t FileTable::readByte(FileHandle handle) {
  OpenFile* file = find(handle);
  return file == nullptr ? 0 : file->takeByte();
}

bool FileTable::endOfFile(FileHandle handle) {
  OpenFile* file = find(handle);
  return file == nullptr || !file->fill();
}

std::span<const std::uint8_t> FileTable::peekBytes(FileHandle handle, std::size_t minBytes) {
  OpenFile* file = find(handle);
  if (file == nullptr) return {};
  file->topUp(minBytes);
  return std::span<const std::uint8_t>(file->buffer).subspan(file->pos, file->end - file->pos);
}

void FileTable::skipBytes(FileHandle handle, std::size_t count) {
  OpenFile* file = find(handle);
  if (file == nullptr) return;
  file->pos += std::min(count, file->end - file->pos);
}

void FileTable::closeFile(FileHandle handle) {
  if (handle == cachedHandle_) forgetCachedFile();
  files_.erase(handle);
}

void FileTable::closeAll() {
  forgetCachedFile();
  files_.clear();
}

void FileTable::forgetCachedFile() {
  cachedHandle_ = FileHandle::kNone;
  cachedFile_ = nullptr;
}

void setInstalledDataFolder(const std::string& folder) { installedDataFolder() = folder; }

bool workingFolderIsInstalled() {
  struct stat working {};
  struct stat installed {};
  return !installedDataFolder().empty() && ::stat(".", &working) == 0 &&
         ::stat(installedDataFolder().c_str(), &installed) == 0 && working.st_dev == installed.st_dev &&
         working.st_ino == installed.st_ino;
}

FileStamp fileStampOf(const std::string& path) {
  FileStamp stamp;
  struct stat info {};
  if (!isUsablePath(path) || ::lstat(fileSystemName(readableName(path)).c_str(), &info) != 0) return stamp;
  stamp.exists = true;
  stamp.size = info.st_size;
  stamp.modifiedNanoseconds = static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1000000000 + info.st_mtim.tv_nsec;
  stamp.inode = info.st_ino;
  stamp.device = info.st_dev;
  stamp.writablePlainFile = S_ISREG(info.st_mode) && (info.st_mode & S_IWUSR) != 0;
  return stamp;
}

std::string unreadableFolder(const std::string& folder) {
  if (!isUsablePath(folder)) return "";
  const int fd = ::open(fileSystemName(folder).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd >= 0) {
    ::close(fd);
    return "";
  }
  if (errno == ENOENT || errno == ENOTDIR) return "";
  return folder + ": cannot be read (" + std::strerror(errno) + "), its levels are not shown";
}

bool installedDataHasFolder(const std::string& relative) {
  struct stat info {};
  return !installedDataFolder().empty() && ::stat((installedDataFolder() + "/" + relative).c_str(), &info) == 0 &&
         S_ISDIR(info.st_mode);
}

std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes) {
  const int fd = openRegularFile(path, O_RDONLY);
  if (fd < 0) return std::nullopt;

  struct stat info {};
  std::vector<std::uint8_t> bytes;
  if (::fstat(fd, &info) == 0 && info.st_size > 0) {
    bytes.reserve(std::min(static_cast<std::size_t>(info.st_size), maxBytes));
  }
  // The size on disk is only a hint: read until the end, and give up past maxBytes.
  std::vector<std::uint8_t> chunk(kReadBufferSize);
  bool ok = true;
  for (;;) {
    const ssize_t got = readSome(fd, chunk.data(), chunk.size());
    if (got == 0) break;
    if (got < 0 || static_cast<std::size_t>(got) > maxBytes - bytes.size()) {
      ok = false;
      break;
    }
    bytes.insert(bytes.end(), chunk.begin(), chunk.begin() + got);
  }
  ::close(fd);
  if (!ok) return std::nullopt;
  return bytes;
}

}  // namespace tromml::platform
