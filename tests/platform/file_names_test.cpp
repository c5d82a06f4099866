// The game's code-page file names meet Linux's UTF-8 names in the file table: which file
// on disk a name opens, and which name a created file gets.
#include "platform/file_names.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>
#include <vector>

#include "platform/files.h"
#include "platform/scratch_dir.h"

namespace tromml::platform {
namespace {

using testing::ScratchDir;

const std::string kGruenUtf8 = "gr\xC3\xBCn";            // grün
const std::string kGruenCodePage = "gr\xFCn";            // grün in the code page
const std::string kGarbledUtf8 = "gr\xC3\x83\xC2\xBCn";  // the UTF-8 bytes read as the code page

std::set<std::string> namesIn(const ScratchDir& dir) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(dir.file(""))) {
    names.insert(entry.path().filename().string());
  }
  return names;
}

TEST(FileNames, ACodePageNameOpensTheUtf8FileThenTheFileOfItsOwnBytes) {
  struct Case {
    const char* what;
    std::vector<std::string> onDisk;  // each file holds its own name
    std::string asked;                // the name the game gives
    std::string opened;               // the file whose contents are read; "" for none
  };
  const Case cases[] = {
      {"ASCII", {"plain"}, "plain", "plain"},
      {"UTF-8 on disk", {kGruenUtf8}, kGruenCodePage, kGruenUtf8},
      {"code page on disk", {kGruenCodePage}, kGruenCodePage, kGruenCodePage},
      {"both on disk: UTF-8 wins", {kGruenCodePage, kGruenUtf8}, kGruenCodePage, kGruenUtf8},
      {"a name that already is UTF-8", {kGruenUtf8}, kGruenUtf8, kGruenUtf8},
      {"its own bytes only when they exist", {kGarbledUtf8}, kGruenUtf8, kGarbledUtf8},
      {"euro sign", {"5\xE2\x82\xAC"}, "5\x80", "5\xE2\x82\xAC"},
      {"missing", {kGruenUtf8}, "gruen", ""},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    for (const std::string& name : c.onDisk) dir.write(name, name);
    const std::string path = dir.file(c.asked);
    FileTable files;

    const FileHandle file = files.openFileForReading(path);
    EXPECT_EQ(!file.none() ? files.readLine(file) : "", c.opened) << c.what;
    EXPECT_EQ(files.fileSize(path), c.opened.empty() ? -1 : static_cast<std::int64_t>(c.opened.size())) << c.what;
    const auto whole = readWholeFile(path, 100);
    EXPECT_EQ(whole ? std::string(whole->begin(), whole->end()) : "", c.opened) << c.what;
    EXPECT_EQ(fileSystemName(path), dir.file(c.opened.empty() ? c.asked : c.opened)) << c.what;
  }
}

// Opening for update creates a missing file under its UTF-8 name, and opens a file of the
// name's own bytes on an old disk without creating another.
TEST(FileNames, OpenForUpdateCreatesTheUtf8NameAndNoSecondFile) {
  struct Case {
    const char* what;
    std::vector<std::string> onDisk;
    std::set<std::string> afterwards;
  };
  const Case cases[] = {
      {"missing", {}, {kGruenUtf8}},
      {"UTF-8 on disk", {kGruenUtf8}, {kGruenUtf8}},
      {"code page on disk", {kGruenCodePage}, {kGruenCodePage}},
  };
  for (const Case& c : cases) {
    ScratchDir dir;
    ASSERT_TRUE(dir.ok());
    for (const std::string& name : c.onDisk) dir.write(name, name);
    FileTable files;
    EXPECT_FALSE(files.openFileForUpdate(dir.file(kGruenCodePage)).none()) << c.what;
    EXPECT_EQ(namesIn(dir), c.afterwards) << c.what;
  }
}

}  // namespace
}  // namespace tromml::platform
