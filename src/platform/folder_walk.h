// Entering the folders on a file's way one by one, never through a symbolic link and never
// by way of "..", so that no link in a data folder can lead the game to create or write a
// file anywhere else. What a refusal says is the caller's: creating a missing data file
// (files.cpp) and writing one whole (file_writing.cpp) each word it their own way.
#pragma once

#include <string>
#include <vector>

namespace tromml::platform {

// A descriptor closed when it goes out of scope; closing leaves errno as it was.
class Descriptor {
 public:
  explicit Descriptor(int fd = -1) : fd_(fd) {}
  ~Descriptor();
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  Descriptor(Descriptor&& other) noexcept : fd_(other.fd_) { other.fd_ = -1; }
  Descriptor& operator=(Descriptor&& other) noexcept;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Where a walk stopped short of the file's folder.
enum class WalkStop {
  None,          // it reached the folder
  Start,         // the first folder ("/" or the working folder) could not be opened
  ParentStep,    // a part of the name is ".."
  LinkOnTheWay,  // a folder on the way is a symbolic link
  Folder,        // a folder on the way could not be entered (missing, not a folder, no access)
};

struct FolderWalk {
  Descriptor folder;  // the folder the file's name is in; invalid when the walk stopped
  WalkStop stop = WalkStop::None;
  std::string part;  // the folder on the way it stopped at (LinkOnTheWay, Folder)
  int error = 0;     // errno of the stop: the failed open's, EPERM for ".."
};

// Opens the folder of the file `name` (a file-system name, whose parts are `parts`, the last
// the file's own; see pathParts), from "/" for an absolute name and from the working folder
// for a relative one. The parts are taken in order and the walk stops at the first that
// fails; a ".." anywhere, the file's own name included, stops it. A folder on the way that
// only the installed data has is made in the player's folder (files.h). `parts` is not empty.
FolderWalk walkToFolderOf(const std::string& name, const std::vector<std::string>& parts);

}  // namespace tromml::platform
