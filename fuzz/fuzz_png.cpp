// The PNG decoder on its own: inputs the other decoders would take are passed over.
#include "fuzz_platform.h"
#include "platform/image_decode.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml::platform;
  const auto bytes = tromml::fuzz::inputBytes(data, size);
  if (detectImageFormat(bytes) != ImageFormat::Png) return 0;
  const auto image = decodeImage(bytes, DecoderSet{.png = true});
  // A decoded picture always holds exactly its pixels.
  if (image && image->pixels.size() != static_cast<std::size_t>(image->width) * image->height) __builtin_trap();
  return 0;
}
