#include "platform/device/recording_device.h"

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace tromml::platform {

namespace {

// Makes a new, empty file beside path to write the recording into, and gives its name;
// "" with the reason in error when path is something other than a regular file (a pipe
// with no reader would hold the game up, a device would swallow the recording) or the new
// file cannot be made.
std::string createPartFile(const std::string& path, std::string& error) {
  struct stat info {};
  if (::stat(path.c_str(), &info) == 0 && !S_ISREG(info.st_mode)) {
    error = path + " is not a regular file";
    return "";
  }
  std::vector<char> name(path.begin(), path.end());
  const char suffix[] = ".part-XXXXXX";
  name.insert(name.end(), std::begin(suffix), std::end(suffix));  // with the final zero
  const int fd = ::mkstemp(name.data());
  if (fd < 0) {
    error = "cannot write beside " + path + ": " + std::strerror(errno);
    return "";
  }
  // mkstemp makes the file private; a recording gets the usual permissions.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  ::fchmod(fd, 0666 & ~mask);
  ::close(fd);
  return name.data();
}

}  // namespace

RecordingDevice::RecordingDevice(Device& inner, const std::string& path)
    : ForwardingDevice(inner, clock_),
      path_(path),
      partPath_(createPartFile(path, error_)),
      out_(partPath_.empty() ? std::ofstream() : std::ofstream(partPath_, std::ios::binary | std::ios::trunc)),
      writer_(out_),
      clock_(inner, writer_) {
  if (error_.empty() && !out_) error_ = "cannot write " + partPath_;
}

RecordingDevice::~RecordingDevice() {
  if (partPath_.empty()) return;
  out_.close();
  std::remove(partPath_.c_str());
}

std::uint32_t RecordingDevice::RecordedClock::ticks() {
  InputRecord record;
  record.kind = InputRecord::Kind::Ticks;
  record.ticks = inner_.ticks();
  writer_.write(record);
  return record.ticks;
}

bool RecordingDevice::readKeyboard(bool (&down)[256]) {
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
  if (std::rename(partPath_.c_str(), path_.c_str()) != 0) {
    error_ = "cannot put the recording in place of " + path_ + ": " + std::strerror(errno);
    return false;
  }
  partPath_.clear();
  return true;
}

}  // namespace tromml::platform
