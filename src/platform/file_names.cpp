// Code-page file names into UTF-8 file-system names; see file_names.h.
#include "platform/file_names.h"

#include <sys/stat.h>

#include <algorithm>

#include "platform/code_page.h"

namespace tromml::platform {

namespace {

bool exists(const std::string& name) {
  struct stat info {};
  // lstat looks at the name itself, so a link whose target is gone still counts; any failure
  // counts as absent.
  return ::lstat(name.c_str(), &info) == 0;
}

bool isAscii(const std::string& name) {
  return std::all_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) < 0x80; });
}

}  // namespace

std::string fileSystemName(const std::string& name) {
  if (isAscii(name)) return name;
  std::string utf8 = codePageToUtf8(name);
  if (!exists(utf8) && exists(name)) return name;
  return utf8;
}

std::vector<std::string> pathParts(const std::string& name) {
  std::vector<std::string> parts;
  for (std::size_t start = 0; start <= name.size();) {
    // Without another slash the part ends at the name's size, and start then passes it, ending the
    // loop.
    const std::size_t slash = std::min(name.find('/', start), name.size());
    std::string part = name.substr(start, slash - start);
    // "/a//./b" gives "a" and "b", losing the leading slash; ".." stays in, so writeFileWhole can
    // refuse it.
    if (!part.empty() && part != ".") parts.push_back(std::move(part));
    start = slash + 1;
  }
  return parts;
}

}  // namespace tromml::platform
