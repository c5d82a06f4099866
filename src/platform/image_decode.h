// Picture decoding: BMP, PNG, JPEG and TIFF, recognised by their content, never by a name.
// Every decoder checks the size a header claims before it allocates (imageSizeAllowed).
#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "platform/image.h"

namespace tromml::platform {

enum class ImageFormat { Unknown, Bmp, Png, Jpeg, Tiff };

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes);

// Which formats besides BMP the game has asked for (registerPngDecoder and friends).
struct DecoderSet {
  bool png = false;
  bool jpeg = false;
  bool tiff = false;
};

// The decoded picture, or nothing when the bytes are no picture of a registered format,
// are damaged, or claim a size outside imageSizeAllowed. Alpha is dropped after
// composing the picture over black.
std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const DecoderSet& registered);

}  // namespace tromml::platform
