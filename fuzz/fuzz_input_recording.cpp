// Input recordings (--replay): the bytes through the recording reader, record by record,
// as the replay device reads them.
#include <vector>

#include "fuzz_platform.h"
#include "platform/device/input_recording.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tromml::platform::InputRecordReader reader(std::vector<std::uint8_t>(data, data + size));
  tromml::platform::InputRecord record;
  while (reader.next(record)) {
  }
  return 0;
}
