// Picture decoding for the sprite loader: BMP through SDL, PNG through libpng, JPEG through
// libjpeg and TIFF through libtiff, all from memory. Each decoder reads the size the header
// claims and refuses it before allocating when imageSizeAllowed says no; damaged data gives
// nothing, never a crash, a hang or a runaway allocation.
#include "platform/image_decode.h"

#include <SDL.h>
#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include <jerror.h>

#include <algorithm>
#include <array>
#include <climits>
#include <cmath>
#include <csetjmp>
#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <initializer_list>
#include <vector>

#include "platform/little_endian.h"

namespace tromml::platform {
namespace {

using Bytes = std::span<const std::uint8_t>;

Pixel rgbPixel(std::uint32_t red, std::uint32_t green, std::uint32_t blue) { return (red << 16) | (green << 8) | blue; }

// ---- BMP ----------------------------------------------------------------------------------

constexpr std::size_t kBmpFileHeader = 14;
constexpr std::uint32_t kBmpCoreHeader = 12;
constexpr std::uint32_t kBmpInfoHeader = 40;
constexpr std::uint32_t kBmpLargestHeader = 124;
constexpr std::uint32_t kBmpRgb = 0;
constexpr std::uint32_t kBmpRle8 = 1;
constexpr std::uint32_t kBmpRle4 = 2;
constexpr std::uint32_t kBmpBitfields = 3;

// Whether SDL reads pixels of this bit count with this compression (run-length rows only
// from the bottom up).
bool bmpBitsAllowed(std::uint32_t bitCount, std::uint32_t compression, bool topDown) {
  switch (bitCount) {
    case 1:
    case 4:
    case 8:
    case 16:
    case 24:
    case 32:
      break;
    default:
      return false;
  }
  const bool rle = compression == kBmpRle8 || compression == kBmpRle4;
  if (compression == kBmpRle8 && bitCount != 8) return false;
  if (compression == kBmpRle4 && bitCount != 4) return false;
  if (compression == kBmpBitfields && bitCount != 16 && bitCount != 32) return false;
  return compression <= kBmpBitfields && !(rle && topDown);
}

// Checks everything SDL would trust in a BMP header: the picture size, the bit count, the
// palette, and that the pixel rows it claims are really in the file.
bool bmpHeaderSane(Bytes bytes) {
  if (bytes.size() < kBmpFileHeader + 4) return false;
  const std::uint32_t headerSize = readLe32(bytes, kBmpFileHeader);
  const bool core = headerSize == kBmpCoreHeader;
  if (!core && (headerSize < kBmpInfoHeader || headerSize > kBmpLargestHeader)) return false;
  if (bytes.size() < kBmpFileHeader + headerSize) return false;

  std::int64_t width = 0;
  std::int64_t height = 0;
  std::uint32_t planes = 0;
  std::uint32_t bitCount = 0;
  std::uint32_t compression = kBmpRgb;
  std::uint32_t coloursUsed = 0;
  const std::size_t at = kBmpFileHeader + 4;
  if (core) {
    width = readLe16(bytes, at);
    height = readLe16(bytes, at + 2);
    planes = readLe16(bytes, at + 4);
    bitCount = readLe16(bytes, at + 6);
  } else {
    width = static_cast<std::int32_t>(readLe32(bytes, at));
    height = static_cast<std::int32_t>(readLe32(bytes, at + 4));
    planes = readLe16(bytes, at + 8);
    bitCount = readLe16(bytes, at + 10);
    compression = readLe32(bytes, at + 12);
    coloursUsed = readLe32(bytes, at + 28);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;  // a 64-bit value: even INT32_MIN negates safely
  if (!imageSizeAllowed(width, height) || planes != 1) return false;

  if (!bmpBitsAllowed(bitCount, compression, topDown)) return false;
  const bool rle = compression == kBmpRle8 || compression == kBmpRle4;

  // The palette follows the header (and the three masks of a short bitfields header).
  std::uint64_t paletteEnd = kBmpFileHeader + headerSize;
  if (compression == kBmpBitfields && headerSize == kBmpInfoHeader) paletteEnd += 12;
  if (bitCount <= 8) {
    const std::uint32_t paletteLimit = 1u << bitCount;
    if (coloursUsed > paletteLimit) return false;
    const std::uint64_t entries = coloursUsed == 0 ? paletteLimit : coloursUsed;
    paletteEnd += entries * (core ? 3 : 4);
  }
  if (paletteEnd > bytes.size()) return false;

  const std::uint64_t pixelOffset = readLe32(bytes, 10);
  if (pixelOffset < kBmpFileHeader + headerSize || pixelOffset >= bytes.size()) return false;
  if (rle) return true;  // compressed rows have no fixed size; SDL reads them bounded by the file
  const std::uint64_t rowBytes = (static_cast<std::uint64_t>(width) * bitCount + 31) / 32 * 4;
  return pixelOffset + rowBytes * static_cast<std::uint64_t>(height) <= bytes.size();
}

std::optional<Image> decodeBmp(Bytes bytes) {
  if (!bmpHeaderSane(bytes) || bytes.size() > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
  SDL_RWops* stream = SDL_RWFromConstMem(bytes.data(), static_cast<int>(bytes.size()));
  if (stream == nullptr) return std::nullopt;
  SDL_Surface* loaded = SDL_LoadBMP_RW(stream, 1);
  if (loaded == nullptr) return std::nullopt;
  SDL_Surface* converted = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_XRGB8888, 0);
  SDL_FreeSurface(loaded);
  if (converted == nullptr) return std::nullopt;

  std::optional<Image> result;
  if (SDL_LockSurface(converted) == 0) {
    result.emplace(converted->w, converted->h);
    const auto* base = static_cast<const std::uint8_t*>(converted->pixels);
    for (int y = 0; y < converted->h; ++y) {
      const std::uint8_t* row = base + static_cast<std::size_t>(y) * static_cast<std::size_t>(converted->pitch);
      for (int x = 0; x < converted->w; ++x) {
        std::uint32_t value = 0;
        std::memcpy(&value, row + static_cast<std::size_t>(x) * 4, sizeof value);
        result->at(x, y) = value & 0x00FFFFFFu;
      }
    }
    SDL_UnlockSurface(converted);
  }
  SDL_FreeSurface(converted);
  return result;
}

// ---- PNG ----------------------------------------------------------------------------------

// 16-bit samples are linear light; the screen's 8 bits carry gamma 2.2, as libpng itself
// encodes them when it reduces 16 bits to 8.
const std::array<std::uint8_t, 65536>& linearToScreen() {
  static const std::array<std::uint8_t, 65536> table = [] {
    std::array<std::uint8_t, 65536> made{};
    for (std::size_t i = 0; i < made.size(); ++i) {
      made[i] = static_cast<std::uint8_t>(std::lround(std::pow(static_cast<double>(i) / 65535.0, 1.0 / 2.2) * 255.0));
    }
    return made;
  }();
  return table;
}

// 16-bit files are read as linear 16-bit RGB (composed over black) and reduced here:
// libpng's own reduction to 8 bits gives interlaced 16-bit files other pixels than the
// same picture stored without interlacing.
std::optional<Image> finishSixteenBitPng(png_image& png) {
  png.format = PNG_FORMAT_LINEAR_RGB;
  std::vector<png_uint_16> rgb(PNG_IMAGE_SIZE(png) / sizeof(png_uint_16));
  if (!png_image_finish_read(&png, nullptr, rgb.data(), 0, nullptr)) return std::nullopt;  // frees png

  const auto& screen = linearToScreen();
  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = rgbPixel(screen[rgb[i * 3]], screen[rgb[i * 3 + 1]], screen[rgb[i * 3 + 2]]);
  }
  return image;
}

std::optional<Image> decodePng(Bytes bytes) {
  png_image png;
  std::memset(&png, 0, sizeof png);
  png.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&png, bytes.data(), bytes.size())) return std::nullopt;
  if (!imageSizeAllowed(png.width, png.height)) {
    png_image_free(&png);
    return std::nullopt;
  }
  if ((png.format & PNG_FORMAT_FLAG_LINEAR) != 0) return finishSixteenBitPng(png);
  png.format = PNG_FORMAT_RGB;
  std::vector<std::uint8_t> rgb(PNG_IMAGE_SIZE(png));
  const png_color black{0, 0, 0};  // transparent parts are composed over this
  if (!png_image_finish_read(&png, &black, rgb.data(), 0, nullptr)) return std::nullopt;  // frees png

  Image image(static_cast<int>(png.width), static_cast<int>(png.height));
  for (std::size_t i = 0; i < image.pixels.size(); ++i) {
    image.pixels[i] = rgbPixel(rgb[i * 3], rgb[i * 3 + 1], rgb[i * 3 + 2]);
  }
  return image;
}

// ---- JPEG ---------------------------------------------------------------------------------

// A valid progressive file can hold thousands of scans, each one a pass over the whole
// picture; real pictures use about ten.
constexpr int kMaxJpegScans = 300;
constexpr long kMaxJpegWorkingMemory = 256L * 1024 * 1024;

struct JpegSession {
  jpeg_decompress_struct info;
  jpeg_error_mgr errors;
  jpeg_progress_mgr progress;
  std::jmp_buf failed;
};

JpegSession& sessionOf(j_common_ptr info) {
  // The session starts with the decompressor, so its address is the session's.
  return *reinterpret_cast<JpegSession*>(info);
}

[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(sessionOf(info).failed, 1); }

// Messages stay quiet; a file that ends early is damaged, other warnings are tolerated.
void jpegMessage(j_common_ptr info, int level) {
  if (level < 0 && info->err->msg_code == JWRN_JPEG_EOF) jpegFail(info);
}

void jpegProgress(j_common_ptr info) {
  if (reinterpret_cast<j_decompress_ptr>(info)->input_scan_number > kMaxJpegScans) jpegFail(info);
}

// Print software stores CMYK inverted and says so with an Adobe marker.
Pixel cmykPixel(const std::uint8_t* cmyk, bool inverted) {
  std::uint32_t c = cmyk[0];
  std::uint32_t m = cmyk[1];
  std::uint32_t y = cmyk[2];
  std::uint32_t k = cmyk[3];
  if (!inverted) {
    c = 255 - c;
    m = 255 - m;
    y = 255 - y;
    k = 255 - k;
  }
  return rgbPixel((c * k + 127) / 255, (m * k + 127) / 255, (y * k + 127) / 255);
}

// Runs the decoder; every libjpeg error lands back at the setjmp. Nothing here holds a
// resource of its own, so jumping out of it leaks nothing: the caller destroys the session
// and owns the picture and the row buffer.
bool runJpeg(JpegSession& session, Bytes bytes, std::optional<Image>& result, std::vector<std::uint8_t>& row) {
  j_decompress_ptr info = &session.info;
  if (setjmp(session.failed)) return false;
  jpeg_create_decompress(info);
  info->mem->max_memory_to_use = kMaxJpegWorkingMemory;
  info->progress = &session.progress;
  jpeg_mem_src(info, bytes.data(), static_cast<unsigned long>(bytes.size()));
  if (jpeg_read_header(info, TRUE) != JPEG_HEADER_OK) return false;
  if (!imageSizeAllowed(info->image_width, info->image_height)) return false;

  const bool cmyk = info->jpeg_color_space == JCS_CMYK || info->jpeg_color_space == JCS_YCCK;
  info->out_color_space = cmyk ? JCS_CMYK : JCS_RGB;
  jpeg_start_decompress(info);
  const int components = info->output_components;
  if (components != (cmyk ? 4 : 3)) return false;

  result.emplace(static_cast<int>(info->output_width), static_cast<int>(info->output_height));
  row.resize(static_cast<std::size_t>(info->output_width) * static_cast<std::size_t>(components));
  while (info->output_scanline < info->output_height) {
    const int y = static_cast<int>(info->output_scanline);
    JSAMPROW rows[1] = {row.data()};
    if (jpeg_read_scanlines(info, rows, 1) != 1) return false;
    for (int x = 0; x < result->width; ++x) {
      const std::uint8_t* sample = row.data() + static_cast<std::size_t>(x) * static_cast<std::size_t>(components);
      result->at(x, y) = cmyk ? cmykPixel(sample, info->saw_Adobe_marker) : rgbPixel(sample[0], sample[1], sample[2]);
    }
  }
  jpeg_finish_decompress(info);
  return true;
}

std::optional<Image> decodeJpeg(Bytes bytes) {
  JpegSession session;
  std::memset(&session, 0, sizeof session);
  session.info.err = jpeg_std_error(&session.errors);
  session.errors.error_exit = jpegFail;
  session.errors.emit_message = jpegMessage;
  session.progress.progress_monitor = jpegProgress;
  std::optional<Image> result;
  std::vector<std::uint8_t> row;
  const bool ok = runJpeg(session, bytes, result, row);
  jpeg_destroy_decompress(&session.info);
  if (!ok) return std::nullopt;
  return result;
}

// ---- TIFF ---------------------------------------------------------------------------------

constexpr tmsize_t kMaxTiffAllocation = 256 * 1024 * 1024;

// The file in memory, read through libtiff's client callbacks.
struct TiffStream {
  Bytes bytes;
  std::uint64_t position = 0;
};

tmsize_t tiffRead(thandle_t handle, void* data, tmsize_t size) {
  auto* stream = static_cast<TiffStream*>(handle);
  if (size <= 0 || stream->position >= stream->bytes.size()) return 0;
  const std::uint64_t count =
      std::min<std::uint64_t>(static_cast<std::uint64_t>(size), stream->bytes.size() - stream->position);
  std::memcpy(data, stream->bytes.data() + stream->position, static_cast<std::size_t>(count));
  stream->position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t tiffWrite(thandle_t, void*, tmsize_t) { return -1; }

toff_t tiffSeek(thandle_t handle, toff_t offset, int whence) {
  auto* stream = static_cast<TiffStream*>(handle);
  std::uint64_t base = 0;
  if (whence == SEEK_CUR) base = stream->position;
  if (whence == SEEK_END) base = stream->bytes.size();
  if (offset > UINT64_MAX - base) return static_cast<toff_t>(-1);
  stream->position = base + offset;
  return stream->position;
}

int tiffClose(thandle_t) { return 0; }

toff_t tiffSize(thandle_t handle) { return static_cast<TiffStream*>(handle)->bytes.size(); }

int tiffMap(thandle_t, void**, toff_t*) { return 0; }

void tiffUnmap(thandle_t, void*, toff_t) {}

int tiffQuiet(TIFF*, void*, const char*, const char*, va_list) { return 1; }

std::optional<Image> readTiff(TIFF* tiff) {
  std::uint32_t width = 0;
  std::uint32_t height = 0;
  if (TIFFGetField(tiff, TIFFTAG_IMAGEWIDTH, &width) != 1 || TIFFGetField(tiff, TIFFTAG_IMAGELENGTH, &height) != 1) {
    return std::nullopt;
  }
  if (!imageSizeAllowed(width, height)) return std::nullopt;
  char message[1024] = {};
  if (TIFFRGBAImageOK(tiff, message) != 1) return std::nullopt;

  std::vector<std::uint32_t> raster(static_cast<std::size_t>(width) * height);
  if (TIFFReadRGBAImageOriented(tiff, width, height, raster.data(), ORIENTATION_TOPLEFT, 0) != 1) {
    return std::nullopt;
  }
  // libtiff hands out premultiplied colour, which is the picture composed over black.
  Image image(static_cast<int>(width), static_cast<int>(height));
  for (std::size_t i = 0; i < raster.size(); ++i) {
    image.pixels[i] = rgbPixel(TIFFGetR(raster[i]), TIFFGetG(raster[i]), TIFFGetB(raster[i]));
  }
  return image;
}

std::optional<Image> decodeTiff(Bytes bytes) {
  TIFFOpenOptions* options = TIFFOpenOptionsAlloc();
  if (options == nullptr) return std::nullopt;
  TIFFOpenOptionsSetMaxSingleMemAlloc(options, kMaxTiffAllocation);
  TIFFOpenOptionsSetErrorHandlerExtR(options, tiffQuiet, nullptr);
  TIFFOpenOptionsSetWarningHandlerExtR(options, tiffQuiet, nullptr);
  TiffStream stream{bytes, 0};
  // "m": no memory mapping; the first directory is the picture, the rest are ignored.
  TIFF* tiff = TIFFClientOpenExt("picture", "rm", &stream, tiffRead, tiffWrite, tiffSeek, tiffClose, tiffSize, tiffMap,
                                 tiffUnmap, options);
  TIFFOpenOptionsFree(options);
  if (tiff == nullptr) return std::nullopt;
  std::optional<Image> result = readTiff(tiff);
  TIFFClose(tiff);
  return result;
}

bool startsWith(Bytes bytes, std::initializer_list<std::uint8_t> mark) {
  return bytes.size() >= mark.size() && std::equal(mark.begin(), mark.end(), bytes.begin());
}

}  // namespace

ImageFormat detectImageFormat(std::span<const std::uint8_t> bytes) {
  if (startsWith(bytes, {'B', 'M'})) return ImageFormat::Bmp;
  if (startsWith(bytes, {0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A, 0x0A})) return ImageFormat::Png;
  if (startsWith(bytes, {0xFF, 0xD8, 0xFF})) return ImageFormat::Jpeg;
  if (startsWith(bytes, {'I', 'I', 0x2A, 0x00}) || startsWith(bytes, {'M', 'M', 0x00, 0x2A})) return ImageFormat::Tiff;
  return ImageFormat::Unknown;
}

std::optional<Image> decodeImage(std::span<const std::uint8_t> bytes, const DecoderSet& registered) {
  switch (detectImageFormat(bytes)) {
    case ImageFormat::Bmp:
      return decodeBmp(bytes);
    case ImageFormat::Png:
      return registered.png ? decodePng(bytes) : std::nullopt;
    case ImageFormat::Jpeg:
      return registered.jpeg ? decodeJpeg(bytes) : std::nullopt;
    case ImageFormat::Tiff:
      return registered.tiff ? decodeTiff(bytes) : std::nullopt;
    case ImageFormat::Unknown:
      break;
  }
  return std::nullopt;
}

}  // namespace tromml::platform
