// Shared helpers of the level tests: a headless platform, a level object from its fields, a
// builder for level file bytes, and a temporary working directory holding "./data/levels" for the tests that go through
// the real paths.
#pragma once

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "game/level_object_builder.h"
#include "game/level_types.h"
#include "platform/device/headless_device.h"
#include "platform/platform.h"
#include "platform/scratch_dir.h"

namespace tromml::game::testing {

struct HeadlessPlatform {
  platform::HeadlessDevice device;
  platform::Platform pf{device};
  HeadlessPlatform() { pf.initBaseServices(); }
};

// Little-endian level bytes, written field by field.
class LevelBytes {
 public:
  LevelBytes& int32(std::int32_t value) {
    const auto bits = static_cast<std::uint32_t>(value);
    for (unsigned shift = 0; shift < 32; shift += 8) bytes_.push_back(static_cast<std::uint8_t>(bits >> shift));
    return *this;
  }
  LevelBytes& raw(std::string_view text) {
    bytes_.insert(bytes_.end(), text.begin(), text.end());
    return *this;
  }
  // The 32-byte header; the unused numbers hold recognisable values.
  LevelBytes& header(std::int32_t valueCount, std::int32_t objectCount) {
    raw(std::string_view("\x00\x00\xC0\x3F", 4));  // headerReal 1.5f
    return int32(101).int32(102).int32(103).int32(104).int32(valueCount).int32(objectCount).int32(105);
  }
  // One object record whose text is ended by `terminator`.
  LevelBytes& record(std::int32_t number, std::string_view text, std::string_view terminator, std::int32_t x,
                     std::int32_t y, std::int32_t kind, std::uint8_t byte, std::int32_t screen) {
    int32(number).raw(text).raw(terminator).int32(x).int32(y).int32(kind);
    bytes_.push_back(byte);
    return int32(screen);
  }
  // Drops the last n bytes, to make a file that ends early.
  LevelBytes& cut(std::size_t n) {
    bytes_.resize(bytes_.size() - n);
    return *this;
  }
  const std::vector<std::uint8_t>& bytes() const { return bytes_; }
  std::string text() const { return std::string(bytes_.begin(), bytes_.end()); }

 private:
  std::vector<std::uint8_t> bytes_;
};

// Runs the test inside a fresh temporary folder holding "data/levels", and goes back to
// the previous working directory afterwards.
class LevelFolder {
 public:
  LevelFolder() : previous_(std::filesystem::current_path()) {
    std::filesystem::create_directories(scratch_.file("data/levels"));
    std::filesystem::current_path(scratch_.file(""));
  }
  ~LevelFolder() { std::filesystem::current_path(previous_); }
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

  // Writes a file below the temporary folder (e.g. "data/levels/a.lvl").
  void write(const std::string& name, std::string_view bytes) const { scratch_.write(name, bytes); }
  bool exists(const std::string& name) const { return std::filesystem::exists(scratch_.file(name)); }
  std::uintmax_t size(const std::string& name) const { return std::filesystem::file_size(scratch_.file(name)); }
  // Everything in the temporary folder, as paths relative to it.
  std::vector<std::string> contents() const {
    std::vector<std::string> found;
    for (const auto& entry : std::filesystem::recursive_directory_iterator(scratch_.file(""))) {
      found.push_back(std::filesystem::relative(entry.path(), scratch_.file("")).string());
    }
    std::sort(found.begin(), found.end());
    return found;
  }

 private:
  platform::testing::ScratchDir scratch_;
  std::filesystem::path previous_;
};

}  // namespace tromml::game::testing
