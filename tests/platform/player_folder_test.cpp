// The player's own files beside the installed data: nothing is written while the working
// folder is the installed data itself; lock files made new, taken over from a process that is
// gone, never through a link; files read from the player's folder alone.
#include "platform/player_folder.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/file_lock.h"
#include "platform/file_writing.h"
#include "platform/files.h"
#include "platform/scratch_dir.h"

namespace tromml::platform {
namespace {

using testing::ScratchDir;

// A file that cannot be opened reads as an empty string, the same as an empty file, so the tests
// ask the file system itself when a file must be absent.
std::string contents(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// The scratch folder as the working folder while the object lives.
struct InScratch {
  // Members are initialised before the body runs, so the old working folder is noted and the
  // scratch folder exists by the time the process moves into it.
  InScratch() : previous(std::filesystem::current_path()) { std::filesystem::current_path(dir.file("")); }
  ~InScratch() {
    // The installed folder is set for the whole process, not for this object, so it is set back
    // here for whichever test runs next.
    setInstalledDataFolder("");
    // This body runs before the members are destroyed, so the process has already left the scratch
    // folder when dir removes it.
    std::filesystem::current_path(previous);
  }
  ScratchDir dir;
  std::filesystem::path previous;
};

TEST(PlayerFolder, TheInstalledDataAsTheWorkingFolder_IsNeverWritten) {
  InScratch here;
  here.dir.write("level.lvl", "installed");
  setInstalledDataFolder(here.dir.file(""));
  EXPECT_TRUE(workingFolderIsInstalled());
  std::string error;
  // The refusal covers both a name that exists and, below, one that does not; the checks after it
  // look at the disk as well as at the returned values.
  EXPECT_FALSE(writeFileWhole("level.lvl", std::vector<std::uint8_t>{'x'}, error));
  EXPECT_EQ(error, "level.lvl: not saved, the installed data is never written");
  EXPECT_FALSE(writeFileWhole("new.lvl", std::vector<std::uint8_t>{'x'}, error));
  // The result of the removal is not looked at here; the file still holding its old bytes is the
  // proof that nothing was removed.
  removeFile("level.lvl");
  EXPECT_EQ(contents(here.dir.file("level.lvl")), "installed");
  const FileLock lock = takeFileLock("level.lvl.lock");
  EXPECT_EQ(lock.outcome, LockOutcome::Failed);
  EXPECT_EQ(lock.error, "level.lvl.lock: no lock, the installed data is never written");
  EXPECT_FALSE(std::filesystem::exists(here.dir.file("new.lvl")));
  EXPECT_FALSE(std::filesystem::exists(here.dir.file("level.lvl.lock")));

  // Another installed folder under the working folder: the working folder is the player's.
  ScratchDir installed;
  // Only the setting changes and the process stays where it is, so the answer must follow the
  // setting rather than be kept from the first call.
  setInstalledDataFolder(installed.file(""));
  EXPECT_FALSE(workingFolderIsInstalled());
  EXPECT_TRUE(writeFileWhole("new.lvl", std::vector<std::uint8_t>{'x'}, error)) << error;
}

TEST(PlayerFolder, ALock_IsMadeNew_TakenOverFromAnEndedProcess_AndLetGoOnlyByItsHolder) {
  InScratch here;
  // A lock file holds its holder's process id in decimal and a line end.
  const std::string mine = std::to_string(::getpid()) + "\n";
  ASSERT_EQ(takeFileLock("a.lock").outcome, LockOutcome::Taken);
  EXPECT_EQ(contents(here.dir.file("a.lock")), mine);
  EXPECT_EQ(takeFileLock("a.lock").outcome, LockOutcome::Taken) << "this process's own lock";

  // The child must really be gone: _exit skips the exit handlers and buffers copied from the test
  // process, and waitpid collects the child, since one not yet collected would still count as an
  // existing process.
  const pid_t child = ::fork();
  if (child == 0) ::_exit(0);
  ::waitpid(child, nullptr, 0);
  here.dir.write("a.lock", std::to_string(child) + "\n");
  EXPECT_EQ(takeFileLock("a.lock").outcome, LockOutcome::Taken) << "a lock of an ended process";
  EXPECT_EQ(contents(here.dir.file("a.lock")), mine);

  // The parent process is alive, so its lock must stand. Its id is written without a line end
  // here, and the holder must be read all the same.
  here.dir.write("a.lock", std::to_string(::getppid()));
  const FileLock held = takeFileLock("a.lock");
  EXPECT_EQ(held.outcome, LockOutcome::HeldElsewhere);
  EXPECT_EQ(held.holder, ::getppid());
  releaseFileLock("a.lock");
  EXPECT_EQ(contents(here.dir.file("a.lock")), std::to_string(::getppid())) << "let go of another's lock";

  ScratchDir outside;
  const std::string diary = outside.write("diary", "dear diary");
  // The refused release left the file in place, and a symlink cannot be created over an existing
  // name.
  std::filesystem::remove(here.dir.file("a.lock"));
  std::filesystem::create_symlink(diary, here.dir.file("a.lock"));
  // Neither taking nor letting go may follow the link: the file it points to keeps its bytes and
  // the link itself stays.
  EXPECT_EQ(takeFileLock("a.lock").outcome, LockOutcome::Failed);
  releaseFileLock("a.lock");
  EXPECT_EQ(contents(diary), "dear diary");
  EXPECT_TRUE(std::filesystem::is_symlink(here.dir.file("a.lock")));
}

TEST(PlayerFolder, OwnFiles_AreReadFromThePlayersFolderAlone_NeverThroughALink) {
  InScratch here;
  ScratchDir installed;
  installed.write("only_installed", "installed");
  setInstalledDataFolder(installed.file(""));
  EXPECT_EQ(readOwnFile("only_installed", 100).problem, OwnFileProblem::Missing);
  here.dir.write("mine", "0123456789");
  const OwnFile mine = readOwnFile("mine", 100);
  EXPECT_EQ(mine.problem, OwnFileProblem::None);
  EXPECT_EQ(std::string(mine.bytes.begin(), mine.bytes.end()), "0123456789");
  // The file has ten bytes, so a limit of 9 refuses it whole. With the third argument true, a
  // limit of 4 gives the first four bytes instead.
  EXPECT_EQ(readOwnFile("mine", 9).problem, OwnFileProblem::TooLarge);
  const OwnFile start = readOwnFile("mine", 4, true);
  EXPECT_EQ(std::string(start.bytes.begin(), start.bytes.end()), "0123");
  std::filesystem::create_symlink(here.dir.file("mine"), here.dir.file("link"));
  EXPECT_EQ(readOwnFile("link", 100).problem, OwnFileProblem::Link);
  std::filesystem::create_directory(here.dir.file("folder"));
  EXPECT_EQ(readOwnFile("folder", 100).problem, OwnFileProblem::NotPlain);
  // The folder now holds a plain file, a link and a folder, and only the plain file is named.
  EXPECT_EQ(ownFileNames(".", 100), std::vector<std::string>{"mine"});
}

}  // namespace
}  // namespace tromml::platform
