// The file handle table: sizes, opening rules, line and little-endian reads, and the
// buffered reading of large files, on disk and from memory alike.
#include "platform/files.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <bit>
#include <filesystem>
#include <span>
#include <string>
#include <vector>

#include "platform/scratch_dir.h"
#include "support/act_as_nobody.h"

namespace tromml::platform {
namespace {

using testing::ScratchDir;

std::span<const std::uint8_t> bytesOf(std::string_view text) {
  return {reinterpret_cast<const std::uint8_t*>(text.data()), text.size()};
}

// Every line of the file, read the way the resource list and style sheet loaders read it.
std::vector<std::string> allLines(FileTable& files, FileHandle file) {
  std::vector<std::string> lines;
  // A generous bound, so a reader that never reaches the end fails instead of hanging.
  for (int guard = 0; !files.endOfFile(file) && guard < 1000; ++guard) lines.push_back(files.readLine(file));
  return lines;
}

bool exists(const std::string& path) { return std::filesystem::exists(path); }

class FileTableOnDisk : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(dir.ok()); }
  ScratchDir dir;
  FileTable files;
};

TEST_F(FileTableOnDisk, FileSizeTellsMissingFromFolderFromFile) {
  EXPECT_EQ(files.fileSize(dir.file("missing.txt")), -1);
  EXPECT_EQ(files.fileSize(""), -1);
  EXPECT_EQ(files.fileSize(dir.file("")), -2);
  std::filesystem::create_directory(dir.file("data"));
  EXPECT_EQ(files.fileSize(dir.file("data")), -2);
  EXPECT_EQ(files.fileSize(dir.write("empty.txt", "")), 0);
  EXPECT_EQ(files.fileSize(dir.write("five.txt", "12345")), 5);
  EXPECT_EQ(files.fileSize(dir.file(std::string("five.txt\0junk", 13))), -1);
}

TEST_F(FileTableOnDisk, OpenForReadingNeedsAnExistingPlainFile) {
  std::filesystem::create_directory(dir.file("data"));
  EXPECT_TRUE(files.openFileForReading(dir.file("missing.txt")).none());
  EXPECT_TRUE(files.openFileForReading("").none());
  EXPECT_TRUE(files.openFileForReading(dir.file("data")).none());
  EXPECT_FALSE(exists(dir.file("missing.txt")));

  const FileHandle file = files.openFileForReading(dir.write("list.txt", "sprite:coin ./coin.bmp\n"));
  ASSERT_FALSE(file.none());
  EXPECT_EQ(files.readLine(file), "sprite:coin ./coin.bmp");
  EXPECT_TRUE(files.endOfFile(file));
}

TEST_F(FileTableOnDisk, HandlesStartAtOneAndAreNeverReused) {
  const std::string path = dir.write("a.txt", "a");
  const FileHandle first = files.openFileForReading(path);
  EXPECT_EQ(first, FileHandle{1});
  files.closeFile(first);
  const FileHandle second = files.openFileForReading(path);
  const FileHandle third = files.openMemoryFile(bytesOf("b"));
  EXPECT_EQ(second, FileHandle{2});
  EXPECT_EQ(third, FileHandle{3});
  // A failed open takes no handle.
  EXPECT_TRUE(files.openFileForReading(dir.file("missing")).none());
  EXPECT_EQ(files.openMemoryFile(bytesOf("c")), FileHandle{4});
  // The closed handle stays dead although its number was handed out once.
  EXPECT_TRUE(files.endOfFile(first));
  EXPECT_EQ(files.readByte(first), 0);
}

TEST_F(FileTableOnDisk, OpenForUpdateCreatesAMissingFileEmpty) {
  const std::string path = dir.file("gui.style");
  const FileHandle file = files.openFileForUpdate(path);
  ASSERT_FALSE(file.none());
  EXPECT_TRUE(files.endOfFile(file));
  EXPECT_EQ(files.readLine(file), "");
  files.closeFile(file);

  struct stat info {};
  ASSERT_EQ(::stat(path.c_str(), &info), 0);
  EXPECT_TRUE(S_ISREG(info.st_mode));
  EXPECT_EQ(info.st_size, 0);
  const mode_t mask = ::umask(0);
  ::umask(mask);
  EXPECT_EQ(info.st_mode & 0777, 0644 & ~mask);
}

TEST_F(FileTableOnDisk, OpenForUpdateReadsAnExistingFileAndLeavesItAlone) {
  const std::string content = "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\r\nborder 255\r\n";
  const std::string path = dir.write("gui.style", content);
  const FileHandle file = files.openFileForUpdate(path);
  ASSERT_FALSE(file.none());
  EXPECT_EQ(allLines(files, file), (std::vector<std::string>{"DUSKWIRE_VISUAL_GUI_STYLESHEET V1", "border 255"}));
  files.closeAll();
  EXPECT_EQ(readWholeFile(path, 1000), std::vector<std::uint8_t>(content.begin(), content.end()));
}

TEST_F(FileTableOnDisk, OpenForUpdateFailsWithoutCreatingAnything) {
  namespace fs = std::filesystem;
  fs::create_directory(dir.file("levels"));
  fs::create_directory(dir.file("elsewhere"));
  fs::create_symlink(dir.file("elsewhere/created"), dir.file("levels/dangling.lvl"));
  fs::create_directory_symlink(dir.file("elsewhere"), dir.file("levels/sub"));
  const struct {
    std::string path;
    std::string mustNotExist;
  } cases[] = {
      {dir.file("levels"), ""},                               // a folder
      {dir.file("levels/"), ""},                              // an empty level name leaves the folder
      {dir.file("nowhere/level1.lev"), dir.file("nowhere")},  // a missing folder
      {dir.file("levels/missing/"), dir.file("levels/missing")},
      {"", ""},
      // A link in the file's place, or a link on the way, leads out of the folder.
      {dir.file("levels/dangling.lvl"), dir.file("elsewhere/created")},
      {dir.file("levels/sub/new.lvl"), dir.file("elsewhere/new.lvl")},
      {dir.file("levels/../escaped.lvl"), dir.file("escaped.lvl")},
  };
  for (const auto& c : cases) {
    EXPECT_TRUE(files.openFileForUpdate(c.path).none()) << c.path;
    if (!c.mustNotExist.empty()) {
      EXPECT_FALSE(exists(c.mustNotExist)) << c.mustNotExist;
    }
  }
  EXPECT_TRUE(fs::is_empty(dir.file("elsewhere")));
  EXPECT_EQ(fs::directory_entry(dir.file("levels/dangling.lvl")).is_symlink(), true);
}

TEST_F(FileTableOnDisk, OpenForUpdateReadsThroughALinkToAnExistingFile) {
  const std::string target = dir.write("real.style", "first\n");
  std::filesystem::create_symlink(target, dir.file("gui.style"));
  const FileHandle file = files.openFileForUpdate(dir.file("gui.style"));
  ASSERT_FALSE(file.none());
  EXPECT_EQ(files.readLine(file), "first");
}

TEST_F(FileTableOnDisk, OpenForUpdateReadsAWriteProtectedFile) {
  const std::string path = dir.write("gui.style", "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\n");
  ASSERT_EQ(::chmod(path.c_str(), 0444), 0);
  ASSERT_EQ(::chmod(dir.file("").c_str(), 0555), 0);
  FileHandle file;
  {
    tromml::testing::ActAsNobody nobody;
    if (!nobody.ok()) GTEST_SKIP() << "cannot act as another user, and root may write to any file";
    file = files.openFileForUpdate(path);
    // A missing file in a folder this user may not write to is not created.
    EXPECT_TRUE(files.openFileForUpdate(dir.file("new.lvl")).none());
  }
  ASSERT_EQ(::chmod(dir.file("").c_str(), 0755), 0);
  ASSERT_FALSE(file.none());
  EXPECT_EQ(files.readLine(file), "DUSKWIRE_VISUAL_GUI_STYLESHEET V1");
  EXPECT_FALSE(exists(dir.file("new.lvl")));
}

struct LinesCase {
  std::string bytes;
  std::vector<std::string> lines;
};

// Each case runs from memory and from disk: both kinds of file read alike.
TEST_F(FileTableOnDisk, ReadLineEndsAtLfCrCrLfZeroByteOrEndOfFile) {
  const LinesCase cases[] = {
      {"", {}},
      {"last line without end", {"last line without end"}},
      {"a\nb", {"a", "b"}},
      {"a\nb\n", {"a", "b"}},
      {"a\r\nb\r\n", {"a", "b"}},
      {"a\rb\r", {"a", "b"}},
      {"a\r\rb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},
      {"a\r\n\nb", {"a", "", "b"}},
      {"\n", {""}},
      {"\r\n", {""}},
      {"\n\n", {"", ""}},
      {std::string("coin\0x", 6), {"coin", "x"}},
      {std::string("coin\0\nx", 7), {"coin", "", "x"}},
      {" \tpadded \t\n", {" \tpadded \t"}},
      {"\xFF\xFE high bytes\n", {"\xFF\xFE high bytes"}},
  };
  for (const auto& c : cases) {
    const FileHandle fromMemory = files.openMemoryFile(bytesOf(c.bytes));
    const FileHandle fromDisk = files.openFileForReading(dir.write("lines.txt", c.bytes));
    ASSERT_FALSE(fromDisk.none());
    EXPECT_EQ(allLines(files, fromMemory), c.lines) << "memory: " << c.bytes;
    EXPECT_EQ(allLines(files, fromDisk), c.lines) << "disk: " << c.bytes;
    EXPECT_EQ(files.readLine(fromMemory), "");
    EXPECT_EQ(files.readLine(fromDisk), "");
  }
}

TEST_F(FileTableOnDisk, ReadsAMegabyteLine) {
  const std::string longLine(1 << 20, 'x');
  const FileHandle file = files.openFileForReading(dir.write("long.txt", longLine + "\r\nend"));
  ASSERT_FALSE(file.none());
  EXPECT_EQ(files.readLine(file), longLine);
  EXPECT_EQ(files.readLine(file), "end");
  EXPECT_TRUE(files.endOfFile(file));
}

// A CR as the last byte of one read buffer must still pair with an LF that starts the next,
// and must not swallow another byte there. The offsets cover every power-of-two buffer size
// from 4 KiB to 128 KiB.
TEST_F(FileTableOnDisk, CrLfSplitAcrossReadBuffersIsOneLineEnd) {
  for (const std::size_t crOffset : {4095u, 8191u, 16383u, 32767u, 65535u, 131071u}) {
    const std::string head(crOffset, 'a');
    const FileHandle pair = files.openFileForReading(dir.write("pair.txt", head + "\r\nnext\n"));
    EXPECT_EQ(allLines(files, pair), (std::vector<std::string>{head, "next"})) << crOffset;
    const FileHandle lone = files.openFileForReading(dir.write("lone.txt", head + "\rnext"));
    EXPECT_EQ(allLines(files, lone), (std::vector<std::string>{head, "next"})) << crOffset;
    const FileHandle blank = files.openFileForReading(dir.write("blank.txt", head + "\r\r\n"));
    EXPECT_EQ(allLines(files, blank), (std::vector<std::string>{head, ""})) << crOffset;
  }
}

TEST_F(FileTableOnDisk, BinaryReadsContinueAcrossReadBuffers) {
  std::string bytes(65534, '\0');
  bytes += "\x78\x56\x34\x12";  // straddles a 64 KiB boundary
  const FileHandle file = files.openFileForReading(dir.write("level.bin", bytes));
  ASSERT_FALSE(file.none());
  for (int i = 0; i < 65534; ++i) files.readByte(file);
  EXPECT_EQ(files.readInt32(file), 0x12345678);
  EXPECT_TRUE(files.endOfFile(file));
}

// A recognisable byte at every offset, so a view that slipped by a byte shows.
std::string patterned(std::size_t size) {
  std::string bytes(size, '\0');
  for (std::size_t i = 0; i < size; ++i) bytes[i] = static_cast<char>(i * 7 % 251);
  return bytes;
}

// True when the view holds the bytes found at `at`.
bool viewMatches(std::span<const std::uint8_t> view, std::string_view bytes, std::size_t at) {
  return at <= bytes.size() && view.size() <= bytes.size() - at &&
         std::equal(view.begin(), view.end(), bytes.begin() + static_cast<std::ptrdiff_t>(at),
                    [](std::uint8_t a, char b) { return a == static_cast<std::uint8_t>(b); });
}

TEST_F(FileTableOnDisk, PeekTopsUpAcrossTheBufferEdgeWithoutConsuming) {
  const std::string bytes = patterned(65536 + 300);
  const FileHandle file = files.openFileForReading(dir.write("level.bin", bytes));
  ASSERT_FALSE(file.none());
  for (int i = 0; i < 65530; ++i) files.readByte(file);  // 6 bytes left in the first buffer

  const std::span<const std::uint8_t> view = files.peekBytes(file, 256);
  EXPECT_GE(view.size(), 256u);
  EXPECT_TRUE(viewMatches(view, bytes, 65530));
  EXPECT_EQ(files.peekBytes(file, 1).size(), view.size());                   // already held: no more is read
  EXPECT_EQ(files.readByte(file), static_cast<std::uint8_t>(bytes[65530]));  // peeking consumed nothing
  files.skipBytes(file, 203);
  EXPECT_EQ(files.readByte(file), static_cast<std::uint8_t>(bytes[65734]));

  // Near the end fewer bytes than asked for come back: exactly those left.
  const std::size_t left = bytes.size() - 65735;
  EXPECT_TRUE(viewMatches(files.peekBytes(file, 256), bytes, 65735));
  EXPECT_EQ(files.peekBytes(file, 256).size(), left);
  // Skipping more than is held stops at the end of the file.
  files.skipBytes(file, left + 10);
  EXPECT_TRUE(files.peekBytes(file, 256).empty());
  EXPECT_TRUE(files.endOfFile(file));
  EXPECT_EQ(files.readByte(file), 0);
}

// Walks a file of several buffers with views that always end inside one, so the unread
// rest is carried to the buffer's front again and again.
TEST_F(FileTableOnDisk, PeekAndSkipWalkAWholeFileAcrossManyBuffers) {
  const std::string bytes = patterned(3 * 65536 + 1000);
  const FileHandle file = files.openFileForReading(dir.write("level.bin", bytes));
  ASSERT_FALSE(file.none());
  std::size_t at = 0;
  for (int guard = 0; guard < 10000 && !files.endOfFile(file); ++guard) {
    const std::span<const std::uint8_t> view = files.peekBytes(file, 300);
    ASSERT_TRUE(viewMatches(view, bytes, at)) << at;
    ASSERT_EQ(view.size() >= 300, bytes.size() - at >= 300) << at;
    const std::size_t step = std::min<std::size_t>(view.size(), 257);
    files.skipBytes(file, step);
    at += step;
  }
  EXPECT_EQ(at, bytes.size());
  // A wish beyond the buffer's size is met as far as the buffer goes, without hanging.
  const FileHandle again = files.openFileForReading(dir.file("level.bin"));
  const std::span<const std::uint8_t> big = files.peekBytes(again, std::size_t{1} << 30);
  EXPECT_GE(big.size(), 4096u);
  EXPECT_TRUE(viewMatches(big, bytes, 0));
}

TEST(FileTableMemory, PeekShowsTheUnreadBytesAndSkipConsumesThem) {
  FileTable files;
  const std::string bytes = std::string(
      "\x07\0\0\0"
      "abc\n"
      "xyz",
      11);
  const FileHandle file = files.openMemoryFile(bytesOf(bytes));
  // A memory file holds all its bytes, whatever the wish.
  EXPECT_TRUE(viewMatches(files.peekBytes(file, 1), bytes, 0));
  EXPECT_EQ(files.peekBytes(file, 1).size(), bytes.size());
  EXPECT_EQ(files.peekBytes(file, 1000).size(), bytes.size());
  EXPECT_EQ(files.readInt32(file), 7);
  EXPECT_TRUE(viewMatches(files.peekBytes(file, 4), bytes, 4));
  files.skipBytes(file, 2);
  EXPECT_EQ(files.readLine(file), "c");
  EXPECT_EQ(files.peekBytes(file, 1).size(), 3u);
  files.skipBytes(file, 100);
  EXPECT_TRUE(files.peekBytes(file, 1).empty());
  EXPECT_TRUE(files.endOfFile(file));

  // Handles that are not open show nothing, and skipping on them does no harm.
  const FileHandle closed = files.openMemoryFile(bytesOf("abc"));
  files.closeFile(closed);
  for (const FileHandle handle : {FileHandle::kNone, closed, FileHandle{999}}) {
    EXPECT_TRUE(files.peekBytes(handle, 4).empty()) << handle;
    files.skipBytes(handle, 4);
  }
}

TEST(FileTableMemory, ReadsLittleEndianNumbers) {
  FileTable files;
  const std::uint8_t bytes[] = {
      0x00, 0x00, 0x80, 0x3F,  // 1.0f
      0x00, 0x00, 0x20, 0xC1,  // -10.0f
      0x78, 0x56, 0x34, 0x12,  // 0x12345678
      0xFF, 0xFF, 0xFF, 0xFF,  // -1
      0x00, 0x00, 0x00, 0x80,  // INT32_MIN
      0xAB,
  };
  const FileHandle file = files.openMemoryFile(bytes);
  EXPECT_EQ(files.readFloat(file), 1.0f);
  EXPECT_EQ(files.readFloat(file), -10.0f);
  EXPECT_EQ(files.readInt32(file), 0x12345678);
  EXPECT_EQ(files.readInt32(file), -1);
  EXPECT_EQ(files.readInt32(file), INT32_MIN);
  EXPECT_FALSE(files.endOfFile(file));
  EXPECT_EQ(files.readByte(file), 0xAB);
  EXPECT_TRUE(files.endOfFile(file));
}

TEST(FileTableMemory, BytesPastTheEndReadAsZeroBits) {
  FileTable files;
  const FileHandle shortInt = files.openMemoryFile(bytesOf("\x34\x12"));
  EXPECT_EQ(files.readInt32(shortInt), 0x1234);
  EXPECT_EQ(files.readInt32(shortInt), 0);
  EXPECT_EQ(files.readByte(shortInt), 0);
  EXPECT_EQ(files.readLine(shortInt), "");
  EXPECT_TRUE(files.endOfFile(shortInt));

  // Three bytes of a float: the missing top byte is zero, so 0x00803F80 is a tiny number.
  const FileHandle shortFloat = files.openMemoryFile(bytesOf("\x80\x3F\x80"));
  EXPECT_EQ(files.readFloat(shortFloat), std::bit_cast<float>(std::uint32_t{0x00803F80}));
  EXPECT_EQ(files.readFloat(shortFloat), 0.0f);
}

TEST(FileTableMemory, LineAndNumberReadsShareOnePosition) {
  FileTable files;
  // A level object: number 7, text "ab" ended by a lone CR, then x = 5 whose first byte
  // follows the CR directly; then a text ended by CR LF and y = -1.
  const std::string bytes = std::string(
      "\x07\0\0\0"
      "ab\r"
      "\x05\0\0\0"
      "cd\r\n"
      "\xFF\xFF\xFF\xFF",
      19);
  const FileHandle file = files.openMemoryFile(bytesOf(bytes));
  EXPECT_EQ(files.readInt32(file), 7);
  EXPECT_EQ(files.readLine(file), "ab");
  EXPECT_EQ(files.readInt32(file), 5);
  EXPECT_EQ(files.readLine(file), "cd");
  EXPECT_EQ(files.readInt32(file), -1);
  EXPECT_TRUE(files.endOfFile(file));
}

TEST(FileTableMemory, KeepsItsOwnCopyOfTheBytes) {
  FileTable files;
  std::vector<std::uint8_t> bytes = {'o', 'l', 'd', '\n'};
  const FileHandle file = files.openMemoryFile(bytes);
  bytes.assign({'n', 'e', 'w', '\n'});
  bytes.shrink_to_fit();
  EXPECT_EQ(files.readLine(file), "old");
}

TEST(FileTableMemory, HandleZeroUnknownAndClosedHandlesReadNothing) {
  FileTable files;
  const FileHandle closed = files.openMemoryFile(bytesOf("\x01\x02\x03\x04"));
  const FileHandle alsoClosed = files.openMemoryFile(bytesOf("line\n"));
  files.closeFile(closed);
  files.closeAll();
  files.closeFile(FileHandle::kNone);
  files.closeFile(FileHandle{12345});
  for (const FileHandle handle : {FileHandle::kNone, FileHandle{-1}, FileHandle{12345}, closed, alsoClosed}) {
    EXPECT_EQ(files.readLine(handle), "") << handle;
    EXPECT_EQ(files.readInt32(handle), 0) << handle;
    EXPECT_EQ(files.readFloat(handle), 0.0f) << handle;
    EXPECT_EQ(files.readByte(handle), 0) << handle;
    EXPECT_TRUE(files.endOfFile(handle)) << handle;
  }
}

TEST_F(FileTableOnDisk, ReadWholeFileGivesAllBytesUpToTheLimit) {
  std::filesystem::create_directory(dir.file("data"));
  const std::string content = std::string("[general]\0\xEF", 11);
  const std::string path = dir.write("levellist.txt", content);
  const std::vector<std::uint8_t> expected(content.begin(), content.end());

  EXPECT_EQ(readWholeFile(path, content.size()), expected);
  EXPECT_EQ(readWholeFile(path, 1 << 20), expected);
  EXPECT_EQ(readWholeFile(path, content.size() - 1), std::nullopt);
  EXPECT_EQ(readWholeFile(dir.write("empty.txt", ""), 0), std::vector<std::uint8_t>{});
  EXPECT_EQ(readWholeFile(dir.file("missing.txt"), 100), std::nullopt);
  EXPECT_EQ(readWholeFile(dir.file("data"), 100), std::nullopt);
  EXPECT_EQ(readWholeFile("", 100), std::nullopt);

  const std::string big(200000, 'z');
  const auto whole = readWholeFile(dir.write("big.txt", big), big.size());
  ASSERT_TRUE(whole.has_value());
  EXPECT_EQ(std::string(whole->begin(), whole->end()), big);
}

// --- the player's folder over the installed data --------------------------------------

// The working folder is the player's, with the installed data under it, while it lives.
class PlayersFolderOverInstalledData : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(dir.ok());
    namespace fs = std::filesystem;
    fs::create_directories(dir.file("installed/data/levels"));
    fs::create_directories(dir.file("player"));
    fs::create_directories(dir.file("outside"));
    dir.write("installed/gui.style", "installed style\n");
    dir.write("installed/data/levels/1.lvl", "installed level\n");
    dir.write("player/gui.style", "my style\n");
    previous_ = fs::current_path();
    fs::current_path(dir.file("player"));
    setInstalledDataFolder(dir.file("installed"));
  }
  void TearDown() override {
    setInstalledDataFolder("");
    std::filesystem::current_path(previous_);
  }

  std::string firstLine(const std::string& path) {
    const FileHandle file = files.openFileForReading(path);
    const std::string line = files.readLine(file);
    files.closeFile(file);
    return line;
  }

  ScratchDir dir;
  FileTable files;

 private:
  std::filesystem::path previous_;
};

TEST_F(PlayersFolderOverInstalledData, ReadsThePlayersFileWhereThereIsOneElseTheInstalledOne) {
  EXPECT_EQ(firstLine("gui.style"), "my style");
  EXPECT_EQ(files.fileSize("gui.style"), 9);
  EXPECT_EQ(firstLine("./data/levels/1.lvl"), "installed level");
  EXPECT_EQ(files.fileSize("./data/levels/1.lvl"), 16);
  EXPECT_EQ(files.fileSize("./data/levels"), -2);
  EXPECT_EQ(readWholeFile("data/levels/1.lvl", 100).value_or(std::vector<std::uint8_t>{}).size(), 16u);
  const FileHandle update = files.openFileForUpdate("./data/levels/1.lvl");
  EXPECT_EQ(files.readLine(update), "installed level");
  EXPECT_FALSE(exists(dir.file("player/data"))) << "reading made a folder";
  // A file of the player's hides the installed one from then on.
  std::filesystem::create_directories(dir.file("player/data/levels"));
  dir.write("player/data/levels/1.lvl", "my level\n");
  EXPECT_EQ(firstLine("./data/levels/1.lvl"), "my level");
}

TEST_F(PlayersFolderOverInstalledData, MakesNewFilesInThePlayersFolderOnlyAndNeverThroughALink) {
  namespace fs = std::filesystem;
  ASSERT_FALSE(files.openFileForUpdate("./data/levels/new.lvl").none());
  EXPECT_TRUE(fs::is_regular_file(dir.file("player/data/levels/new.lvl"))) << "made in the player's folder";
  EXPECT_FALSE(exists(dir.file("installed/data/levels/new.lvl")));
  EXPECT_TRUE(files.openFileForUpdate("./nowhere/x.lvl").none()) << "a folder neither has";
  EXPECT_FALSE(exists(dir.file("player/nowhere")));

  fs::remove_all(dir.file("player/data"));
  fs::create_directory_symlink(dir.file("outside"), dir.file("player/data"));
  EXPECT_TRUE(files.openFileForUpdate("./data/levels/other.lvl").none());
  fs::remove(dir.file("player/data"));
  fs::create_directory(dir.file("player/data"));
  fs::create_directory_symlink(dir.file("outside"), dir.file("player/data/levels"));
  EXPECT_TRUE(files.openFileForUpdate("./data/levels/other.lvl").none());
  fs::create_symlink(dir.file("outside/style"), dir.file("player/new.style"));
  EXPECT_TRUE(files.openFileForUpdate("new.style").none());
  EXPECT_TRUE(fs::is_empty(dir.file("outside"))) << "made through a link";
}

}  // namespace
}  // namespace tromml::platform
