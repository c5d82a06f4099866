// A temporary working folder holding data/levels, the working directory while it lives,
// for the benchmarks that load or save levels.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <system_error>

namespace tromml::bench {

class LevelFolder {
 public:
  LevelFolder() : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "tromml-bench-XXXXXX").string();
    if (::mkdtemp(pattern.data()) != nullptr) path_ = pattern;
    std::filesystem::create_directories(path_ / "data/levels");
    std::filesystem::current_path(path_);
  }
  // With one file in data/levels.
  LevelFolder(const std::string& name, const std::string& bytes) : LevelFolder() {
    std::ofstream(path_ / "data/levels" / name, std::ios::binary) << bytes;
  }
  ~LevelFolder() {
    std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  LevelFolder(const LevelFolder&) = delete;
  LevelFolder& operator=(const LevelFolder&) = delete;

 private:
  std::filesystem::path previous_;
  std::filesystem::path path_;
};

}  // namespace tromml::bench
