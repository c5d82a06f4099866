// The input recording: records written and read back alike, the recording and replay
// devices around the headless one, the replay going out of step, and damaged files
// (cut anywhere, foreign, of another version, with bad bytes) read without harm.
#include "platform/device/input_recording.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <climits>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

#include "platform/device/headless_device.h"
#include "platform/device/recording_device.h"
#include "platform/device/replay_device.h"
#include "support/file_contents.h"

namespace tromml::platform {
namespace {

// The length comes from the string and not from a terminating NUL, so the zero bytes that headers
// and records are full of survive. A char such as '\xFF' becomes the byte 255.
std::vector<std::uint8_t> bytesOf(const std::string& text) { return {text.begin(), text.end()}; }

// One list that covers each kind of record with its edge values; several tests share it. Its first
// three records are tick counts, which the out-of-step test relies on, so new samples belong
// further down. Fields a kind does not use stay at their defaults, because expectSame compares
// them too.
std::vector<InputRecord> sampleRecords() {
  std::vector<InputRecord> records;
  InputRecord ticks;
  ticks.kind = InputRecord::Kind::Ticks;
  // The smallest and largest count and one between; `ticks` is reused because push_back copies it.
  for (std::uint32_t value : {0u, 5'000'000u, 0xFFFFFFFFu}) {
    ticks.ticks = value;
    records.push_back(ticks);
  }
  InputRecord keys;
  keys.kind = InputRecord::Kind::Keyboard;
  keys.answer = true;
  // 0 and 255 are the ends of the 256 key codes, and 7 and 8 lie on either side of a multiple of
  // eight, where a slip in placing keys would show.
  for (int code : {0, 1, 7, 8, 32, 255}) keys.keys[static_cast<std::size_t>(code)] = true;
  records.push_back(keys);
  // The keyboard gave no answer here: `answer` is false and no key is down.
  records.push_back(InputRecord{InputRecord::Kind::Keyboard, 0, false, {}, {}, {}});
  for (const MouseEvent event :
       {MouseEvent{MouseEvent::Kind::Motion, INT_MIN, INT_MAX, 0}, MouseEvent{MouseEvent::Kind::Motion, -1, 7, 0},
        MouseEvent{MouseEvent::Kind::ButtonDown, 0, 0, 1}, MouseEvent{MouseEvent::Kind::ButtonUp, 0, 0, 3}}) {
    records.push_back(InputRecord{InputRecord::Kind::MouseEvent, 0, true, {}, event, {}});
  }
  records.push_back(InputRecord{InputRecord::Kind::MouseEvent, 0, false, {}, {}, {}});
  records.push_back(InputRecord{InputRecord::Kind::MouseActive, 0, true, {}, {}, {}});
  records.push_back(InputRecord{InputRecord::Kind::MouseActive, 0, false, {}, {}, {}});
  // An empty text, and one with a two-byte UTF-8 letter, a space and a backslash, which must come
  // back byte for byte without any escaping.
  for (const char* text : {"", "H\xC3\xB6hle \\ 2"}) {
    records.push_back(InputRecord{InputRecord::Kind::TypedText, 0, false, {}, {}, text});
    records.push_back(InputRecord{InputRecord::Kind::Clipboard, 0, false, {}, {}, text});
  }
  for (const std::uint32_t value : {0u, 0xFFFFFFFFu}) {
    // The CRC is made to differ from the size, so swapping the two fields would show: size 0 goes
    // with 0xFFFFEDCB, size 0xFFFFFFFF with 0x1234.
    records.push_back(InputRecord{InputRecord::Kind::OpenedLevel, 0, false, {}, {}, {}, value, ~value ^ 0x1234});
  }
  return records;
}

// Builds a whole recording in memory. Without records it is the header alone, and the default
// session gives the 13-byte header that the cutting test counts on.
std::string written(const std::vector<InputRecord>& records, const RecordedSession& session = {}) {
  std::ostringstream out;
  InputRecordWriter writer(out, session);
  for (const InputRecord& record : records) writer.write(record);
  return out.str();
}

void expectSame(const InputRecord& read, const InputRecord& wrote) {
  EXPECT_EQ(read.kind, wrote.kind);
  EXPECT_EQ(read.ticks, wrote.ticks);
  EXPECT_EQ(read.answer, wrote.answer);
  EXPECT_EQ(read.keys, wrote.keys);
  EXPECT_EQ(read.event.kind, wrote.event.kind);
  EXPECT_EQ(read.event.dx, wrote.event.dx);
  EXPECT_EQ(read.event.dy, wrote.event.dy);
  EXPECT_EQ(read.event.button, wrote.event.button);
  EXPECT_EQ(read.text, wrote.text);
  EXPECT_EQ(read.size, wrote.size);
  EXPECT_EQ(read.crc, wrote.crc);
}

TEST(InputRecording, RecordsReadBackAsWritten) {
  const std::vector<InputRecord> records = sampleRecords();
  const RecordedSession session{true, "rec.lvl", {}};
  const std::string file = written(records, session);
  // The explicit length 20 keeps the zero bytes in the literal: 8 of magic, 2 of version, 1 for
  // the mode, 2 for the name's length (low byte first) and 7 of name.
  EXPECT_EQ(file.substr(0, 20), std::string("TROMMLIN\x04\x00\x01\x07\x00rec.lvl", 20));
  const RecordedSession shared{false, "", "AbC-_9"};
  // Mode 2 adds a four-byte length and the shared level's text after the empty name: 13 + 4 + 6 =
  // 23 bytes. The literal is split before "AbC" because those letters are hex digits and would
  // otherwise be taken into the \x00 escape.
  EXPECT_EQ(written({}, shared), std::string("TROMMLIN\x04\x00\x02\x00\x00\x06\x00\x00\x00"
                                             "AbC-_9",
                                             23));
  InputRecordReader sharedReader(bytesOf(written({}, shared)));
  EXPECT_EQ(sharedReader.session(), shared) << sharedReader.error();
  InputRecordReader reader(bytesOf(file));
  ASSERT_TRUE(reader.headerValid()) << reader.error();
  EXPECT_EQ(reader.session(), session);
  for (const InputRecord& wrote : records) {
    // A fresh record for each read, so a field the reader failed to fill cannot pass with the
    // value of the record before.
    InputRecord read;
    ASSERT_TRUE(reader.next(read)) << reader.error();
    expectSame(read, wrote);
  }
  InputRecord past;
  // next() returns false both at a proper end and at a bad record; atEnd() and error() tell the
  // two apart. The call that fails is not counted in recordsRead().
  EXPECT_FALSE(reader.next(past));
  EXPECT_TRUE(reader.atEnd());
  EXPECT_EQ(reader.error(), "");
  EXPECT_EQ(reader.recordsRead(), records.size());
}

TEST(InputRecording, ADamagedFileIsReadUpToItsFirstBadRecord) {
  const std::string good = written(sampleRecords());
  // Cut at every length: the records before the cut read, then a stop with a reason.
  for (std::size_t length = 0; length < good.size(); ++length) {
    InputRecordReader reader(bytesOf(good.substr(0, length)));
    InputRecord record;
    while (reader.next(record)) {
    }
    // 13 bytes are the shortest whole header here: 8 + 2 + 1 + 2, with an empty name and no shared
    // level.
    if (length < 13) {
      EXPECT_FALSE(reader.headerValid()) << length;
    } else {
      // A cut that falls between two records looks like a proper end, so either outcome is right.
      // Length 18 holds the header and one five-byte tick record and ends cleanly, while 17 must
      // give an error.
      EXPECT_TRUE(reader.atEnd() || !reader.error().empty()) << length;
    }
  }
  // Records are numbered from 1 in the messages. In version 1 they follow the version directly;
  // from version 2 on the mode and the level name come between. Lengths are low byte first, and
  // each explicit string length must match its literal, since the zero bytes rule out finding the
  // end by a NUL.
  const struct {
    std::string file;
    const char* error;
  } cases[] = {
      {std::string("TROMMLIX\x01\x00", 10), "not an input recording"},
      {std::string("TROMMLIN\x05\x00", 10), "input recording of version 5; this game reads versions 1 to 4"},
      // The level the editor opened is recorded from version 4 on.
      {std::string("TROMMLIN\x03\x00\x01\x00\x00"
                   "L\x00\x00\x00\x00\x00\x00\x00\x00",
                   22),
       "record 1 is of an unknown kind"},
      {std::string("TROMMLIN\x04\x00\x01\x00\x00"
                   "L\x00\x00\x00\x00\x00\x00\x00",
                   21),
       "record 1 is cut short"},
      {std::string("TROMMLIN\x02\x00\x02\x00\x00", 13), "the game started in an unknown mode (2)"},
      {std::string("TROMMLIN\x03\x00\x03\x00\x00", 13), "the game started in an unknown mode (3)"},
      {std::string("TROMMLIN\x03\x00\x02\x00\x00\x00\x00\x00\x00", 17),
       "the header's shared level is cut short, missing or too long"},
      {std::string("TROMMLIN\x03\x00\x02\x00\x00\x05\x00\x00\x00"
                   "AbC",
                   20),
       "the header's shared level is cut short, missing or too long"},
      {std::string("TROMMLIN\x03\x00\x02\x00\x00\x01\x00\x30\x00"
                   "A",
                   18),
       "the header's shared level is cut short, missing or too long"},
      {std::string("TROMMLIN\x03\x00\x00\x00\x00"
                   "V\x02\x00\x00\x00"
                   "a",
                   19),
       "record 1 is cut short or too long"},
      {std::string("TROMMLIN\x02\x00\x01\x05\x00"
                   "a.lv",
                   17),
       "the header's level name is cut short or too long"},
      {std::string("TROMMLIN\x02\x00\x00\x00\x00"
                   "C\x03\x00\x00\x00"
                   "ab",
                   20),
       "record 1 is cut short or too long"},
      {std::string("TROMMLIN\x02\x00\x00\x00\x00"
                   "C\xFF\xFF\xFF\xFF",
                   18),
       "record 1 is cut short or too long"},
      {std::string("TROMMLIN\x01\x00T\x01\x00\x00\x00X", 16), "record 2 is of an unknown kind"},
      {std::string("TROMMLIN\x01\x00T\x01\x00", 13), "record 1 is cut short"},
      {std::string("TROMMLIN\x01\x00K\x02", 12), "record 1 is cut short or bad"},
      {std::string("TROMMLIN\x01\x00M\x00M\x02", 14), "record 2 is cut short or bad"},
      {std::string("TROMMLIN\x01\x00K\x01\x00", 13), "record 1 is cut short"},
      {std::string("TROMMLIN\x01\x00M\x01\x03\0\0\0\0\0\0\0\0\x01", 22), "record 1 has an unknown mouse event"},
      {std::string("TROMMLIN\x01\x00"
                   "A",
                   11),
       "record 1 is cut short or bad"},
  };
  for (const auto& c : cases) {
    InputRecordReader reader(bytesOf(c.file));
    InputRecord record;
    // With a bad header the loop body never runs, and error() already holds the reason.
    while (reader.next(record)) {
    }
    EXPECT_EQ(reader.error(), c.error);
    EXPECT_FALSE(reader.atEnd());
  }
}

// The start alone (the magic and the version) tells a file that is no recording, before
// the rest is read; the start of every good recording is taken, whatever follows it.
TEST(InputRecording, ItsStartTellsAFileThatIsNoRecording) {
  // The length is judged before the content: nine bytes with the right magic are still "too
  // short". The versions on both sides of the range, 0 and 5, are refused, while 1 and 4 pass.
  const struct {
    std::string start;
    const char* problem;
  } cases[] = {
      {"", "too short to be an input recording"},
      {std::string("TROMMLIN\x03", 9), "too short to be an input recording"},
      {std::string(10, '\0'), "not an input recording"},
      {std::string("TROMMLIX\x01\x00", 10), "not an input recording"},
      {std::string("TROMMLIN\x00\x00", 10), "input recording of version 0; this game reads versions 1 to 4"},
      {std::string("TROMMLIN\x05\x00", 10), "input recording of version 5; this game reads versions 1 to 4"},
      {std::string("TROMMLIN\x01\x00", 10), ""},
      {std::string("TROMMLIN\x04\x00", 10), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(inputRecordStartProblem(bytesOf(c.start)), c.problem) << c.start.size();
  const std::string good = written(sampleRecords());
  // Exactly the start and not a byte more, so the check cannot depend on the rest of the header.
  EXPECT_EQ(inputRecordStartProblem(bytesOf(good.substr(0, kInputRecordStartBytes))), "");
}

// What the game asks of a device, in one fixed order, with the answers it got.
struct Answers {
  // Each call of ask() adds one entry to every list, so index i in all of them belongs to the same
  // round of questions.
  std::vector<std::uint32_t> ticks;
  std::vector<bool> keyboardOk;
  std::vector<bool> escapeDown;
  std::vector<bool> mouseTaken;
  std::vector<int> mouseDx;
  std::vector<bool> active;
  std::vector<std::string> clipboard;
  bool operator==(const Answers&) const = default;
};

// The order of these calls is part of the test: a replay hands out its records one after another
// and goes out of step when asked for another kind than the next one. Recording and replay must
// therefore both be questioned through this function.
void ask(Device& device, Answers& answers) {
  answers.ticks.push_back(device.ticks());
  // Cleared on each call, so when the keyboard gives no answer, Escape is noted as up and not as
  // it was in an earlier round.
  bool down[256] = {};
  answers.keyboardOk.push_back(device.readKeyboard(down));
  answers.escapeDown.push_back(down[key::Escape]);
  answers.active.push_back(device.mouseActive());
  MouseEvent event;
  const bool taken = device.takeMouseEvent(event);
  answers.mouseTaken.push_back(taken);
  // The event means something only when one was taken; otherwise a fixed 0 keeps the lists the
  // same length and comparable.
  answers.mouseDx.push_back(taken ? event.dx : 0);
  answers.clipboard.push_back(device.clipboardText());
}

// A file of the test's own: tests run side by side, each in a process of its own.
struct TempFile {
  TempFile() {
    std::string pattern = ::testing::TempDir() + "input_recording_test-XXXXXX";
    // mkstemp replaces the XXXXXX in place and creates the file, which reserves the name. Only the
    // name is needed, so the descriptor is closed at once and the recorder opens the path itself.
    const int fd = ::mkstemp(pattern.data());
    if (fd >= 0) ::close(fd);
    path = pattern;
  }
  // Runs also when an ASSERT leaves the test early, so no file stays behind.
  ~TempFile() { std::remove(path.c_str()); }
  std::string path;
};

TEST(InputRecording, AReplayAnswersWhatTheRecordedDeviceAnswered) {
  TempFile file;
  HeadlessDevice live(1000);
  Answers recorded;
  {
    RecordingDevice recorder(live, file.path);
    ASSERT_TRUE(recorder.ok());
    ask(recorder, recorded);
    live.advance(33);
    live.setKey(key::Escape, true);
    live.pushMouseMotion(-12, 4);
    live.setClipboardText("https://example.org/#level=AbC");
    ask(recorder, recorded);
    live.setKeyboardLost(true);
    live.setMouseActive(false);
    // One byte over the limit. The recorder must hand the game the shortened text too, or the game
    // would have seen something the replay cannot repeat.
    live.setClipboardText(std::string(kMaxRecordedPasteBytes + 1, 'x'));  // more than a recording holds
    live.advance(0xFFFFFFFFu);                                            // the clock wraps
    ask(recorder, recorded);
    recorder.shutdown();
    ASSERT_TRUE(recorder.finish()) << recorder.error();
  }
  EXPECT_EQ(live.shutdownCalls(), 1) << "the recorder passes shutdown on";
  // 1000 + 33 = 1033; adding 0xFFFFFFFF wraps at 32 bits and comes out one lower, at 1032.
  EXPECT_EQ(recorded.ticks, (std::vector<std::uint32_t>{1000, 1033, 1032}));
  EXPECT_EQ(recorded.escapeDown, (std::vector<bool>{false, true, false}));
  EXPECT_EQ(recorded.clipboard[1], "https://example.org/#level=AbC");
  EXPECT_EQ(recorded.clipboard[2], std::string(kMaxRecordedPasteBytes, 'x')) << "the game gets what is recorded";

  const std::vector<std::uint8_t> bytes = tromml::testing::contentBytes(file.path);
  HeadlessDevice quiet(77);  // a different clock and no input of its own
  ReplayDevice replay(quiet, bytes);
  Answers replayed;
  for (int i = 0; i < 3; ++i) {
    // Checked before each round: the recording must last for all three rounds and be used up
    // exactly by the last.
    EXPECT_FALSE(replay.finished());
    ask(replay, replayed);
  }
  EXPECT_EQ(replayed, recorded);
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(replay.problem(), "");

  // Past the end: a still clock, the keyboard as last recorded (lost here), no mouse.
  Answers after;
  ask(replay, after);
  EXPECT_EQ(after.ticks.back(), 1032u);
  EXPECT_FALSE(after.keyboardOk.back());
  EXPECT_FALSE(after.escapeDown.back());
  EXPECT_FALSE(after.active.back());
  EXPECT_FALSE(after.mouseTaken.back());
}

TEST(InputRecording, AGameAskingOtherThanRecordedEndsTheReplayOutOfStep) {
  const std::string file = written(sampleRecords());
  HeadlessDevice quiet;
  ReplayDevice replay(quiet, bytesOf(file));
  EXPECT_EQ(replay.ticks(), 0u);
  bool down[256] = {};
  // The second sample record, the count 5'000'000, is next. No keyboard has been replayed yet, and
  // the answer is still true, so the game carries on with a working keyboard.
  EXPECT_TRUE(replay.readKeyboard(down));  // the recording holds a tick count here
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(replay.problem(),
            "out of step at record 2: the game asked for the keyboard, the recording holds a tick count");
  // Still the 0 of the first record: the count that was met out of turn is not taken over.
  EXPECT_EQ(replay.ticks(), 0u) << "the clock stands still after the replay";

  ReplayDevice foreign(quiet, bytesOf("not a recording"));
  EXPECT_TRUE(foreign.finished());
  EXPECT_FALSE(foreign.headerValid());
  EXPECT_EQ(foreign.problem(), "not an input recording");
}

// A recording cut while a key is held (a game killed with Ctrl+S down) ends with the key
// held: past the end the replay answers the keys as last recorded, and no release is seen.
TEST(InputRecording, ARecordingThatEndsWithAKeyHeld_NeverLetsItGo) {
  InputRecord held{InputRecord::Kind::Keyboard, 0, true, {}, {}, {}};
  held.keys[key::LeftCtrl] = held.keys[key::S] = true;
  const std::string file = written({InputRecord{InputRecord::Kind::Ticks, 5, false, {}, {}, {}}, held});
  HeadlessDevice quiet;
  ReplayDevice replay(quiet, bytesOf(file));
  bool down[256] = {};
  // Question 0 uses up both records; questions 1 and 2 are asked past the end.
  for (int question = 0; question < 3; ++question) {
    EXPECT_EQ(replay.ticks(), 5u);
    // Without this the keys of the previous round would still be set, and a replay that wrote
    // nothing would pass.
    std::fill(std::begin(down), std::end(down), false);
    EXPECT_TRUE(replay.readKeyboard(down)) << question;
    EXPECT_TRUE(down[key::LeftCtrl] && down[key::S]) << "still held after the end, question " << question;
  }
  EXPECT_TRUE(replay.finished());
  EXPECT_EQ(replay.problem(), "");

  // Out of step, the keys stay as the recording last had them too.
  ReplayDevice early(quiet, bytesOf(written({held, held})));
  EXPECT_TRUE(early.readKeyboard(down));
  // The answer is 0 because no tick count was replayed before the mismatch.
  EXPECT_EQ(early.ticks(), 0u);  // the recording holds the keyboard here
  EXPECT_TRUE(early.finished());
  std::fill(std::begin(down), std::end(down), false);
  EXPECT_TRUE(early.readKeyboard(down));
  EXPECT_TRUE(down[key::S]);
}

// The level the editor opened is recorded by its size and CRC-32; a replay that opens other
// bytes goes out of step, and a recording from before the check replays as it did.
TEST(InputRecording, ALevelOfOtherBytesThanRecorded_PutsTheReplayOutOfStep) {
  TempFile file;
  HeadlessDevice live;
  {
    RecordingDevice recorder(live, file.path);
    ASSERT_TRUE(recorder.ok());
    EXPECT_TRUE(recorder.openedAsRecorded(1234, 0xCAFE0001u));
    // A record after the level's, so that the matching replay below is not yet finished once the
    // level has been checked.
    recorder.ticks();
    ASSERT_TRUE(recorder.finish()) << recorder.error();
  }
  std::ifstream in(file.path, std::ios::binary);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  HeadlessDevice quiet;
  ReplayDevice same(quiet, bytes);
  EXPECT_TRUE(same.openedAsRecorded(1234, 0xCAFE0001u));
  EXPECT_FALSE(same.finished());
  same.ticks();
  EXPECT_EQ(same.problem(), "");

  // One pair differs only in the CRC, the other only in the size; either alone must be enough to
  // stop the replay.
  const struct {
    std::uint32_t size;
    std::uint32_t crc;
  } others[] = {{1234, 0xCAFE0002u}, {1233, 0xCAFE0001u}};
  for (const auto& other : others) {
    ReplayDevice replay(quiet, bytes);
    EXPECT_FALSE(replay.openedAsRecorded(other.size, other.crc));
    EXPECT_TRUE(replay.finished());
    EXPECT_EQ(replay.problem(), "out of step at record 1: the editor opened another level than the recording edited (" +
                                    std::to_string(other.size) + " bytes, CRC-32 " +
                                    (other.crc == 0xCAFE0001u ? "cafe0001" : "cafe0002") +
                                    ", recorded 1234 bytes, CRC-32 cafe0001); nothing of it is saved");
  }
  ReplayDevice askedOther(quiet, bytes);
  askedOther.ticks();  // the recording holds the level here
  EXPECT_TRUE(askedOther.finished());
  EXPECT_NE(askedOther.problem().find("the recording holds the level opened to edit"), std::string::npos)
      << askedOther.problem();

  // A version 3 recording holds no such check: every level passes, the records go on.
  ReplayDevice older(quiet, bytesOf(std::string("TROMMLIN\x03\x00\x01\x00\x00T\x07\x00\x00\x00", 18)));
  // The check must use up no record: the tick count 7 is still there for the next question.
  EXPECT_TRUE(older.openedAsRecorded(99, 0x1u));
  EXPECT_EQ(older.ticks(), 7u);
  EXPECT_EQ(older.problem(), "");
}

// The browser's file system starts with a mask that takes every permission; a recording
// made there must still be writable, and readable for the page to offer it.
TEST(InputRecording, ARecordingUnderAMaskThatTakesEverythingIsStillItsOwnersToWriteAndRead) {
  const std::string path = ::testing::TempDir() + "masked.rec";
  // Permissions are given when a file is created, so one left from an earlier run would keep its
  // old ones and the mask would not be tested.
  std::remove(path.c_str());
  // The mask holds for the whole process. No ASSERT may stand before it is restored, as leaving
  // early would pass it on to later tests; the outcome is therefore kept in `made` and `error` and
  // judged afterwards.
  const mode_t before = ::umask(0777);
  bool made = false;
  std::string error;
  {
    HeadlessDevice live(1000);
    RecordingDevice recorder(live, path);
    recorder.ticks();
    made = recorder.ok() && recorder.finish();
    error = recorder.error();
  }
  ::umask(before);
  ASSERT_TRUE(made) << error;
  const auto perms = std::filesystem::status(path).permissions();
  EXPECT_EQ(perms & std::filesystem::perms::owner_read, std::filesystem::perms::owner_read);
  EXPECT_EQ(perms & std::filesystem::perms::owner_write, std::filesystem::perms::owner_write);
  EXPECT_EQ(perms & std::filesystem::perms::others_all, std::filesystem::perms::none) << "the mask holds for others";
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tromml::platform
