#include "platform/device/recording_device.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "platform/stderr_report.h"

namespace tromml::platform {

namespace {

constexpr char kPartSuffix[] = ".part-";
constexpr std::size_t kPartSuffixLength = sizeof kPartSuffix - 1 + 6;  // the suffix and mkstemp's six letters
// Recorded ticks between two flushes to the disk.
constexpr std::uint32_t kFlushEveryMs = 1000;

// The part file's name before mkstemp's six letters: the recording's own name with the
// suffix, its last part cut short where the two together would be longer than a name may be.
std::string partStem(const std::string& path) {
  const std::size_t slash = path.rfind('/');
  const std::size_t nameStart = slash == std::string::npos ? 0 : slash + 1;
  return path.substr(0, std::min(path.size(), nameStart + (NAME_MAX - kPartSuffixLength))) + kPartSuffix;
}

// Says where earlier games left recordings they could not put in place (a game killed, the
// power or the X server gone; or a game recording to the same name right now).
void tellOfEarlierParts(const std::string& stem) {
  const std::size_t slash = stem.rfind('/');
  const std::string folder = slash == std::string::npos ? "." : stem.substr(0, slash + 1);
  const std::string prefix = slash == std::string::npos ? stem : stem.substr(slash + 1);
  DIR* entries = ::opendir(folder.c_str());
  if (entries == nullptr) return;
  while (const dirent* entry = ::readdir(entries)) {
    const std::string name = entry->d_name;
    if (name.size() == prefix.size() + 6 && name.compare(0, prefix.size(), prefix) == 0) {
      reportRefused("--record: " + (slash == std::string::npos ? name : folder + name) +
                    " holds the recording of an earlier game that could not end; it is left there");
    }
  }
  ::closedir(entries);
}

// Makes a new, empty file beside path to write the recording into, and gives its name;
// "" with the reason in error when path is something other than a regular file (a pipe
// with no reader would hold the game up, a device would swallow the recording) or the new
// file cannot be made.
std::string createPartFile(const std::string& path, std::string& error) {
  struct stat info {};
  const bool replaces = ::stat(path.c_str(), &info) == 0;
  if (replaces && !S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return "";
  }
  const std::string stem = partStem(path);
  tellOfEarlierParts(stem);
  std::string name = stem + "XXXXXX";
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write beside " + path + ": " + std::strerror(errno);
    return "";
  }
  // mkstemp makes the file private; a recording gets the mode of the one it replaces, or
  // the usual permissions, always readable and writable by its owner (a mask that takes
  // those too, as the browser's file system starts with, would leave a file nobody can write).
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, replaces ? info.st_mode & 07777 : (0666 & ~mask) | S_IRUSR | S_IWUSR);
  ::close(fd);
  return name;
}

}  // namespace

RecordingDevice::RecordingDevice(Device& inner, const std::string& path, const RecordedSession& session)
    : ForwardingDevice(inner, clock_),
      path_(path),
      partPath_(createPartFile(path, error_)),
      out_(partPath_.empty() ? std::ofstream() : std::ofstream(partPath_, std::ios::binary | std::ios::trunc)),
      writer_(out_, session),
      clock_(inner, *this) {
  if (error_.empty() && !out_) error_ = "cannot write " + partPath_;
  // A second way into the file, only to ask the disk to keep what was flushed.
  if (error_.empty()) syncFd_ = ::open(partPath_.c_str(), O_WRONLY | O_CLOEXEC);
}

RecordingDevice::~RecordingDevice() {
  if (syncFd_ >= 0) ::close(syncFd_);
  if (partPath_.empty()) return;
  out_.close();
  std::remove(partPath_.c_str());
}

std::uint32_t RecordingDevice::RecordedClock::ticks() {
  InputRecord record;
  record.kind = InputRecord::Kind::Ticks;
  record.ticks = inner_.ticks();
  recorder_.writer_.write(record);
  recorder_.flushEverySecond(record.ticks);
  return record.ticks;
}

// A game that cannot end (killed, the power or the X server gone) leaves all but its last
// second.
void RecordingDevice::flushEverySecond(std::uint32_t recordedTicks) {
  if (flushedOnce_ && recordedTicks - flushedAt_ < kFlushEveryMs) return;
  out_.flush();
  if (syncFd_ >= 0) ::fdatasync(syncFd_);
  flushedAt_ = recordedTicks;
  flushedOnce_ = true;
}

bool RecordingDevice::readKeyboard(bool (&down)[kKeyCount]) {
  InputRecord record;
  record.kind = InputRecord::Kind::Keyboard;
  record.answer = inner().readKeyboard(down);
  if (record.answer) std::copy(std::begin(down), std::end(down), record.keys.begin());
  writer_.write(record);
  return record.answer;
}

bool RecordingDevice::takeMouseEvent(MouseEvent& event) {
  InputRecord record;
  record.kind = InputRecord::Kind::MouseEvent;
  record.answer = inner().takeMouseEvent(event);
  if (record.answer) record.event = event;
  writer_.write(record);
  return record.answer;
}

bool RecordingDevice::mouseActive() {
  InputRecord record;
  record.kind = InputRecord::Kind::MouseActive;
  record.answer = inner().mouseActive();
  writer_.write(record);
  return record.answer;
}

bool RecordingDevice::openedAsRecorded(std::uint32_t size, std::uint32_t crc) {
  InputRecord record;
  record.kind = InputRecord::Kind::OpenedLevel;
  record.size = size;
  record.crc = crc;
  writer_.write(record);
  return inner().openedAsRecorded(size, crc);
}

std::string RecordingDevice::takeTypedText() {
  return recordedText(InputRecord::Kind::TypedText, inner().takeTypedText(), kMaxRecordedTextBytes);
}

std::string RecordingDevice::clipboardText() {
  return recordedText(InputRecord::Kind::Clipboard, inner().clipboardText(), kMaxRecordedPasteBytes);
}

std::string RecordingDevice::recordedText(InputRecord::Kind kind, const std::string& text, std::size_t maxBytes) {
  InputRecord record;
  record.kind = kind;
  record.text = text.substr(0, maxBytes);
  writer_.write(record);
  return record.text;
}

void RecordingDevice::shutdown() {
  out_.flush();
  inner().shutdown();
}

bool RecordingDevice::finish() {
  if (partPath_.empty()) {
    if (error_.empty()) error_ = "the recording was already finished";
    return false;
  }
  out_.close();  // flushes; a failed write anywhere leaves the stream failed
  if (!out_) {
    error_ = "cannot write the recording " + path_ + " (the disk may be full); it is left as it was";
    return false;
  }
  if (syncFd_ >= 0) ::fdatasync(syncFd_);
  if (std::rename(partPath_.c_str(), path_.c_str()) != 0) {
    error_ = "cannot put the recording in place of " + path_ + ": " + std::strerror(errno);
    return false;
  }
  partPath_.clear();
  return true;
}

}  // namespace tromml::platform
