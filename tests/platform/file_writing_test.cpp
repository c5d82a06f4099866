/*
 * Runs writeFileWhole against real files in scratch folders, to show what a successful save leaves
 * on disk and that a refused one changes nothing. Each test reads the bytes back with contents and
 * lists the folder with namesIn, so a stray file fails it as surely as wrong bytes do. Refusals
 * are also judged by the text put in error, matched by fragments rather than whole messages.
 */
#include "platform/file_writing.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "platform/scratch_dir.h"
#include "support/act_as_nobody.h"
#include "support/file_contents.h"

namespace tromml::platform {
namespace {

using testing::ScratchDir;

std::vector<std::uint8_t> bytesOf(std::string_view text) { return {text.begin(), text.end()}; }

using tromml::testing::contents;

// The names in a folder: no temporary file may stay behind.
std::vector<std::string> namesIn(const std::string& folder) {
  std::vector<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder)) names.push_back(entry.path().filename());
  // Directory iteration has no fixed order. The expected lists must be in byte order too:
  // "link.lvl" comes before "linked" because '.' sorts below 'e'.
  std::sort(names.begin(), names.end());
  return names;
}

TEST(FileWriting, NewAndExistingFiles_AreWrittenWhole_WithNoTemporaryLeft) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  std::string error;
  const std::string path = dir.file("level.lvl");
  ASSERT_TRUE(writeFileWhole(path, bytesOf("first"), error)) << error;
  EXPECT_EQ(contents(path), "first");
  ASSERT_TRUE(writeFileWhole(path, bytesOf("the second, longer"), error)) << error;
  EXPECT_EQ(contents(path), "the second, longer");
  // Empty data is a valid save: the file stays but loses all its old bytes.
  ASSERT_TRUE(writeFileWhole(path, {}, error)) << error;
  EXPECT_EQ(contents(path), "");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"level.lvl"});
  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  // The owner must be able to read and write, and nobody else may write. Read bits for others are
  // left open, so 0600 and 0644 both pass while 0664 fails.
  EXPECT_EQ(info.st_mode & 0600, 0600u);
  EXPECT_EQ(info.st_mode & 0022, 0u);
}

TEST(FileWriting, RefusedPlaces_LeaveEverythingAsItWas) {
  ScratchDir dir;
  ScratchDir outside;
  ASSERT_TRUE(dir.ok() && outside.ok());
  const std::string target = outside.write("target.lvl", "theirs");
  std::filesystem::create_symlink(target, dir.file("link.lvl"));
  std::filesystem::create_directory_symlink(outside.file(""), dir.file("linked"));
  std::filesystem::create_directory(dir.file("folder.lvl"));

  struct Case {
    std::string path;
    std::string reasonHas;
  };
  // The link is tried both as the last part of the path and as a folder on the way. The last two
  // paths name no file at all.
  const Case cases[] = {
      {dir.file("link.lvl"), "symbolic link"},
      {dir.file("linked/new.lvl"), "symbolic link"},
      {dir.file("folder.lvl"), "not a plain file"},
      {dir.file("missing/new.lvl"), "the folder missing: No such file or directory"},
      {dir.file("../escape.lvl"), "\"..\""},
      {"", "not a file name"},
      {dir.file("") + "/", "not a file name"},
  };
  for (const Case& test : cases) {
    // Fresh for each case, so a message left by an earlier refusal cannot satisfy the checks.
    std::string error;
    EXPECT_FALSE(writeFileWhole(test.path, bytesOf("mine"), error)) << test.path;
    EXPECT_NE(error.find("not saved"), std::string::npos) << error;
    EXPECT_NE(error.find(test.reasonHas), std::string::npos) << error;
  }
  EXPECT_EQ(contents(target), "theirs");
  EXPECT_EQ(namesIn(outside.file("")), std::vector<std::string>{"target.lvl"});
  EXPECT_EQ(namesIn(dir.file("")), (std::vector<std::string>{"folder.lvl", "link.lvl", "linked"}));
}

// The mode bits are the owner's word, whoever runs the game (the suite runs as root too).
TEST(FileWriting, AFileItsOwnerMadeReadOnly_IsNotWritten_AndAReplacedFileKeepsItsMode) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string locked = dir.write("locked.lvl", "old");
  ASSERT_EQ(::chmod(locked.c_str(), 0444), 0);
  std::string error;
  EXPECT_FALSE(writeFileWhole(locked, bytesOf("new"), error));
  EXPECT_NE(error.find("read-only"), std::string::npos) << error;
  EXPECT_EQ(contents(locked), "old");

  // A usual umask of 022 would turn 0666 into 0644, so these modes survive only if they are taken
  // from the file being replaced.
  const struct {
    const char* name;
    mode_t mode;
  } kept[] = {{"private.lvl", 0600}, {"shared.lvl", 0664}, {"open.lvl", 0666}};
  for (const auto& file : kept) {
    const std::string path = dir.write(file.name, "old");
    ASSERT_EQ(::chmod(path.c_str(), file.mode), 0);
    ASSERT_TRUE(writeFileWhole(path, bytesOf("new"), error)) << error;
    EXPECT_EQ(contents(path), "new");
    struct stat info {};
    ASSERT_EQ(::stat(path.c_str(), &info), 0);
    EXPECT_EQ(info.st_mode & 0777, file.mode) << file.name;
  }
  EXPECT_EQ(namesIn(dir.file("")), (std::vector<std::string>{"locked.lvl", "open.lvl", "private.lvl", "shared.lvl"}));
}

TEST(FileWriting, ReadOnlyFolder_SaysSo_AndKeepsTheOldFile) {
  ScratchDir dir;
  ASSERT_TRUE(dir.ok());
  const std::string path = dir.write("level.lvl", "old");
  // Adding or renaming an entry needs write permission on the folder, whatever the file's own
  // mode; 0555 still lets it be listed and entered.
  ASSERT_EQ(::chmod(dir.file("").c_str(), 0555), 0);
  {
    // Root ignores permission bits, so the save is tried as another user, and only within this
    // block.
    const tromml::testing::ActAsNobody nobody;
    ASSERT_TRUE(nobody.ok());
    std::string error;
    EXPECT_FALSE(writeFileWhole(path, bytesOf("new"), error));
    EXPECT_NE(error.find("Permission denied"), std::string::npos) << error;
  }
  ::chmod(dir.file("").c_str(), 0755);
  EXPECT_EQ(contents(path), "old");
  EXPECT_EQ(namesIn(dir.file("")), std::vector<std::string>{"level.lvl"});
}

}  // namespace
}  // namespace tromml::platform
