// Files as the data-file readers use them: a handle table of open files with buffered,
// bounded reads. Files opened from memory (openMemoryFile) behave exactly like files on
// disk, so every reader can be fed bytes directly in tests and fuzzers.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "platform/types.h"

namespace tromml::platform {

class FileTable {
 public:
  FileTable();
  ~FileTable();
  FileTable(const FileTable&) = delete;
  FileTable& operator=(const FileTable&) = delete;

  // Size in bytes; -1 when the file does not exist or the name is empty, -2 for a directory.
  std::int64_t fileSize(const std::string& path) const;
  // An existing file opened for reading; none when it cannot be opened.
  FileHandle openFileForReading(const std::string& path);
  // An existing file opened for reading (also a write-protected one); a missing one is
  // created empty, but only in the folder its name says: never through a symbolic link
  // (in its place or on the way) and never by way of "..". None (and nothing created) when
  // the path names a folder, lies in a missing folder or may not be created there.
  FileHandle openFileForUpdate(const std::string& path);
  // A read-only file whose contents are the given bytes.
  FileHandle openMemoryFile(std::span<const std::uint8_t> bytes);

  // The bytes up to the next LF, CR, CR LF or zero byte, which are consumed and not
  // returned; at the end of the file what was read so far. "" for no file or an unknown one.
  std::string readLine(FileHandle file);
  // Little-endian reads; bytes past the end of the file read as zero bits.
  std::int32_t readInt32(FileHandle file);
  float readFloat(FileHandle file);
  std::uint8_t readByte(FileHandle file);
  // True when no byte is left to read (and for handles that are not open).
  bool endOfFile(FileHandle file);
  // The unread bytes held in the read buffer, left unread, for readers that parse whole
  // records in place. When fewer than minBytes are held the buffer is topped up first (up
  // to its size), so fewer come back only near the end of the file; empty at the end of
  // the file and for handles that are not open. Valid until the next call for the file.
  std::span<const std::uint8_t> peekBytes(FileHandle file, std::size_t minBytes);
  // Consumes count bytes of those peekBytes showed; never more than the buffer holds.
  void skipBytes(FileHandle file, std::size_t count);
  void closeFile(FileHandle file);
  void closeAll();

 private:
  struct OpenFile;  // a read buffer over a file descriptor, or over bytes held in memory
  OpenFile* find(FileHandle file);
  FileHandle add(std::unique_ptr<OpenFile> file);
  void forgetCachedFile();

  std::unordered_map<FileHandle, std::unique_ptr<OpenFile>> files_;
  std::int32_t nextHandle_ = 1;
  // The file of the last lookup: readers ask for the same handle field after field.
  FileHandle cachedHandle_;
  OpenFile* cachedFile_ = nullptr;
};

// The installed game's data folder (an absolute name), which lies under the working folder
// (the player's): every relative name is read from the working folder when anything of
// that name is there, else from this folder; files are only ever created in the working
// folder, in the folders the installed data has. "" (the start): the working folder alone.
void setInstalledDataFolder(const std::string& folder);
// True when the installed data has a folder of this relative name (in file-system names):
// the player's folder may get one of that name.
bool installedDataHasFolder(const std::string& relative);

// True when the working folder is the installed data itself (started with the same folder
// for --data and --under, as the launcher does for a player without a folder of their
// own): then nothing is ever written, whoever runs the game.
bool workingFolderIsInstalled();

// What the file system says of a file, to tell whether it changed since it was read: its
// size, its time to the nanosecond and its inode (a file written whole is a new one).
struct FileStamp {
  bool exists = false;
  std::int64_t size = 0;
  std::int64_t modifiedNanoseconds = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;
  bool writablePlainFile = false;  // a plain file its owner may write (file_writing.h)
  bool operator==(const FileStamp&) const = default;
};

// The stamp of the file a reader of `path` reads: the player's file, or the installed
// data's when the player has none (files.h). A link counts as itself.
FileStamp fileStampOf(const std::string& path);

// Why the player's folder `folder` (a relative name) cannot be read, as one line; "" when
// it can, or when there is no such folder (the installed data's is read then).
std::string unreadableFolder(const std::string& folder);

// FileTable::fileSize without a table: -1 missing or empty name, -2 a folder.
std::int64_t fileSizeOf(const std::string& path);

// The whole file, or nothing when it cannot be read or is larger than maxBytes.
std::optional<std::vector<std::uint8_t>> readWholeFile(const std::string& path, std::size_t maxBytes);

}  // namespace tromml::platform
