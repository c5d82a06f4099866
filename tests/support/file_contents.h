// A file's bytes, read whole, for the tests that check what the game wrote or reads; empty
// when the file cannot be read.
#pragma once

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace tromml::testing {

inline std::string contents(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> contentBytes(const std::filesystem::path& path) {
  const std::string text = contents(path);
  return {text.begin(), text.end()};
}

}  // namespace tromml::testing
