// The player's own files, read and cleared without the installed data and without links;
// see player_folder.h.
#include "platform/player_folder.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "platform/code_page.h"
#include "platform/file_names.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/folder_walk.h"

namespace tromml::platform {

namespace {

// The folder of `path` in the working folder, entered without links; invalid otherwise.
Descriptor folderOf(const std::string& path, std::string& fileName) {
  // An embedded NUL is refused because the system calls take C strings and would act on the
  // shorter name before it.
  if (path.empty() || path.front() == '/' || path.find('\0') != std::string::npos) return Descriptor();
  const std::string name = fileSystemName(path);
  const std::vector<std::string> parts = pathParts(name);
  if (parts.empty()) return Descriptor();
  fileName = parts.back();
  return walkToFolderOf(name, parts).folder;
}

// True for a dot, the file name, a dot, exactly kTemporaryLetters characters of a-z or 0-9, then
// kTemporarySuffix. The length is compared first, so the start and end cannot overlap and the loop
// stays inside the entry.
bool isTemporaryOf(const std::string& entry, const std::string& fileName) {
  const std::string start = "." + fileName + ".";
  const std::string end = kTemporarySuffix;
  if (entry.size() != start.size() + kTemporaryLetters + end.size()) return false;
  if (!entry.starts_with(start) || !entry.ends_with(end)) return false;
  for (std::size_t i = start.size(); i < start.size() + kTemporaryLetters; ++i) {
    const char c = entry[i];
    if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return false;
  }
  return true;
}

// Calls `each` with every name in the folder (a descriptor of its own is read).
template <typename Each>
void forEachEntry(const Descriptor& folder, Each each) {
  // closedir closes the descriptor given to fdopendir, so a duplicate is handed over and `folder`
  // stays usable for the callers' fstatat and unlinkat. Both share one read position, so a second
  // walk over the same Descriptor would not start at the beginning.
  const int copy = ::dup(folder.get());
  if (copy < 0) return;
  DIR* entries = ::fdopendir(copy);
  if (entries == nullptr) {
    ::close(copy);
    return;
  }
  while (const dirent* entry = ::readdir(entries)) {
    if (!each(std::string(entry->d_name))) break;
  }
  ::closedir(entries);
}

}  // namespace

OwnFile readOwnFile(const std::string& path, std::size_t maxBytes, bool startOnly) {
  OwnFile file;
  std::string fileName;
  const Descriptor folder = folderOf(path, fileName);
  if (folder.get() < 0) return file;
  struct stat info {};
  // Any failure here, not just an absent file, leaves the problem at its initial Missing.
  if (::fstatat(folder.get(), fileName.c_str(), &info, AT_SYMLINK_NOFOLLOW) != 0) return file;
  if (S_ISLNK(info.st_mode) || !S_ISREG(info.st_mode)) {
    file.problem = S_ISLNK(info.st_mode) ? OwnFileProblem::Link : OwnFileProblem::NotPlain;
    return file;
  }
  // The name may have changed since fstatat: O_NOFOLLOW makes a link fail with ELOOP, O_NONBLOCK
  // keeps a pipe without a writer from blocking the open, and the fstat below checks what was
  // really opened.
  const Descriptor fd(::openat(folder.get(), fileName.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (fd.get() < 0 || ::fstat(fd.get(), &info) != 0 || !S_ISREG(info.st_mode)) {
    file.problem = fd.get() < 0 && errno == ELOOP ? OwnFileProblem::Link : OwnFileProblem::Unreadable;
    file.error = errno;
    return file;
  }
  file.modifiedSeconds = info.st_mtim.tv_sec;
  std::uint8_t chunk[64 * 1024];
  for (;;) {
    const ssize_t got = ::read(fd.get(), chunk, sizeof chunk);
    // A signal caught without SA_RESTART can interrupt the read before it delivers anything; it is
    // simply tried again.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) {
      file.problem = OwnFileProblem::Unreadable;
      file.error = errno;
      file.bytes.clear();
      return file;
    }
    if (got == 0) break;
    // The bytes held never exceed maxBytes, so the subtraction cannot wrap. With maxBytes 100000
    // and 65536 held, 34464 remain: a read of 40000 is TooLarge, or with startOnly adds just those
    // 34464. A file of exactly maxBytes passes, as the next read gives 0.
    if (static_cast<std::size_t>(got) > maxBytes - file.bytes.size()) {
      if (startOnly) {
        file.bytes.insert(file.bytes.end(), chunk, chunk + (maxBytes - file.bytes.size()));
        break;
      }
      file.problem = OwnFileProblem::TooLarge;
      file.bytes.clear();
      return file;
    }
    file.bytes.insert(file.bytes.end(), chunk, chunk + got);
  }
  file.problem = OwnFileProblem::None;
  return file;
}

std::vector<std::string> ownFileNames(const std::string& folder, std::size_t maxNames) {
  std::vector<std::string> names;
  std::string fileName;
  // The walk to a name inside the folder enters the folder itself.
  const Descriptor parent = folderOf(folder + "/entry", fileName);
  if (parent.get() < 0) return names;
  forEachEntry(parent, [&](const std::string& entry) {
    struct stat info {};
    // Without following links, a link is not S_ISREG and is left out, as are "." and "..".
    if (::fstatat(parent.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode)) {
      names.push_back(asCodePageText(entry));
    }
    return names.size() < maxNames;
  });
  return names;
}

int removeLeftoverTemporaries(const std::string& path) {
  if (workingFolderIsInstalled()) return 0;
  std::string fileName;
  const Descriptor folder = folderOf(path, fileName);
  if (folder.get() < 0) return 0;
  // Names are gathered first and removed afterwards, so the folder does not change under readdir.
  std::vector<std::string> leftovers;
  forEachEntry(folder, [&](const std::string& entry) {
    if (isTemporaryOf(entry, fileName)) leftovers.push_back(entry);
    return true;
  });
  int removed = 0;
  for (const std::string& entry : leftovers) {
    struct stat info {};
    // The type is checked again by name just before removal; an entry that fails any step is
    // skipped and not counted.
    if (::fstatat(folder.get(), entry.c_str(), &info, AT_SYMLINK_NOFOLLOW) == 0 && S_ISREG(info.st_mode) &&
        ::unlinkat(folder.get(), entry.c_str(), 0) == 0) {
      ++removed;
    }
  }
  return removed;
}

}  // namespace tromml::platform
