// The WAVE check every sound passes before the sound device sees it.
#include "fuzz_platform.h"
#include "platform/wave.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  tromml::platform::isPlayableWave(tromml::fuzz::inputBytes(data, size));
  return 0;
}
