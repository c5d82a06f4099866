// The preference-file reader: groups in brackets, "key = value" lines, ";" comments.
// The whole file is parsed at open; lookups never touch the disk again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>

namespace tromml::platform {

// The largest preference file read: a level list is a few hundred kilobytes at most;
// anything far larger is not ours.
inline constexpr std::size_t kMaxPreferenceFileBytes = 16 * 1024 * 1024;

class PreferenceFile;

class Preferences {
 public:
  Preferences();
  ~Preferences();
  Preferences(const Preferences&) = delete;
  Preferences& operator=(const Preferences&) = delete;

  // Parses the file and makes it the open preference file; false when the file does not
  // exist or cannot be read (a missing file is not created).
  bool openPreferences(const std::string& path);
  // The same, from bytes.
  bool openPreferenceBytes(std::span<const std::uint8_t> bytes);
  // Makes the group current; false when the file has no such group (every read then gives
  // its default until another group is selected successfully). "" selects the lines before
  // the first group header.
  bool selectPreferenceGroup(const std::string& group);
  std::int32_t readPreferenceInteger(const std::string& key, std::int32_t defaultValue);
  std::string readPreferenceString(const std::string& key, const std::string& defaultValue);
  // Releases the open file; harmless when none is open.
  void closePreferences();

 private:
  std::unique_ptr<PreferenceFile> file_;
  int group_ = -1;  // index of the selected group, -1 for none
  bool groupFound_ = false;
};

}  // namespace tromml::platform
