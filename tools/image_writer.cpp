// Writers for BMP, PNG, JPEG, TIFF and WAVE files. Our content tools use them to make the
// default game's pictures and sounds, and the tests use them to make fixtures.
#include "image_writer.h"

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include <jpeglib.h>
#include <png.h>
#include <tiffio.h>

#include "platform/little_endian.h"

namespace tromml::tools {
namespace {

// Every picture encoder checks this first and returns an empty vector if it fails. The product is
// taken in size_t, because 50000 x 50000 would overflow an int.
bool validPicture(const Picture& picture) {
  return picture.width > 0 && picture.height > 0 &&
         picture.pixels.size() == static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(picture.height);
}

// The picture as tightly packed R, G, B bytes, row after row.
std::vector<std::uint8_t> rgbBytes(const Picture& picture) {
  std::vector<std::uint8_t> rgb;
  rgb.reserve(picture.pixels.size() * 3);
  // Pixels hold red in bits 16 to 23, green in 8 to 15 and blue in 0 to 7; the casts drop
  // everything above. 0x123456 becomes 12, 34, 56, and the top byte is ignored.
  for (const std::uint32_t pixel : picture.pixels) {
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 16));
    rgb.push_back(static_cast<std::uint8_t>(pixel >> 8));
    rgb.push_back(static_cast<std::uint8_t>(pixel));
  }
  return rgb;
}

// Copies exactly four characters without the terminator, so `tag` must have at least four.
void putTag(std::vector<std::uint8_t>& out, const char* tag) { out.insert(out.end(), tag, tag + 4); }

}  // namespace

std::vector<std::uint8_t> encodeBmp(const Picture& picture) {
  if (!validPicture(picture)) return {};
  const std::uint32_t width = static_cast<std::uint32_t>(picture.width);
  const std::uint32_t height = static_cast<std::uint32_t>(picture.height);
  // BMP rows are padded to a multiple of four bytes: a width of 5 needs 15 bytes and takes 16, a
  // width of 4 needs exactly 12.
  const std::uint32_t rowBytes = (width * 3 + 3) & ~3u;
  // The file header's 14 bytes and the info header's 40. The fields below must add up to this,
  // since readers look for the pixels at this offset.
  const std::uint32_t pixelOffset = 14 + 40;
  const std::uint32_t imageBytes = rowBytes * height;

  std::vector<std::uint8_t> out;
  out.reserve(pixelOffset + imageBytes);
  out.push_back('B');
  out.push_back('M');
  platform::appendLe32(out, pixelOffset + imageBytes);
  platform::appendLe32(out, 0);
  platform::appendLe32(out, pixelOffset);
  platform::appendLe32(out, 40);  // BITMAPINFOHEADER
  platform::appendLe32(out, width);
  platform::appendLe32(out, height);  // positive: bottom row first
  platform::appendLe16(out, 1);       // planes
  platform::appendLe16(out, 24);      // bits per pixel
  platform::appendLe32(out, 0);       // no compression
  platform::appendLe32(out, imageBytes);
  platform::appendLe32(out, 2835);  // 72 dpi
  platform::appendLe32(out, 2835);
  platform::appendLe32(out, 0);
  platform::appendLe32(out, 0);
  // The counter is unsigned, so it is tested before it is lowered: the body sees height - 1 down
  // to 0 and the loop ends without wrapping round.
  for (std::uint32_t row = height; row-- > 0;) {
    for (std::uint32_t x = 0; x < width; ++x) {
      const std::uint32_t pixel = picture.pixels[static_cast<std::size_t>(row) * width + x];
      // BMP stores blue first, the reverse of rgbBytes.
      out.push_back(static_cast<std::uint8_t>(pixel));
      out.push_back(static_cast<std::uint8_t>(pixel >> 8));
      out.push_back(static_cast<std::uint8_t>(pixel >> 16));
    }
    out.resize(out.size() + (rowBytes - width * 3), 0);
  }
  return out;
}

namespace {

// Runs libpng's simplified writer twice, first to learn the size and then to fill the buffer.
// `samples` must be tightly packed and fit `format`, because libpng gets only a pointer and works
// out the row length itself (the stride of 0). Returns an empty vector on failure.
std::vector<std::uint8_t> writePng(const Picture& picture, const std::vector<std::uint8_t>& samples,
                                   png_uint_32 format) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  // libpng rejects the image unless the version is set, and the rest must start out zeroed.
  image.version = PNG_IMAGE_VERSION;
  image.width = static_cast<png_uint_32>(picture.width);
  image.height = static_cast<png_uint_32>(picture.height);
  image.format = format;

  png_alloc_size_t size = 0;
  // With a null buffer nothing is stored; the call only puts the number of bytes needed into
  // `size`.
  if (!png_image_write_to_memory(&image, nullptr, &size, 0, samples.data(), 0, nullptr) || size == 0) {
    png_image_free(&image);
    return {};
  }
  std::vector<std::uint8_t> out(size);
  if (!png_image_write_to_memory(&image, out.data(), &size, 0, samples.data(), 0, nullptr)) {
    png_image_free(&image);
    return {};
  }
  // The second call sets `size` to the bytes really written, so the vector is cut to that.
  out.resize(size);
  return out;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Picture& picture) {
  if (!validPicture(picture)) return {};
  return writePng(picture, rgbBytes(picture), PNG_FORMAT_RGB);
}

// `alpha` holds one byte for each pixel, in the order of the pixels; any other length gives an
// empty result.
std::vector<std::uint8_t> encodePngWithAlpha(const Picture& picture, const std::vector<std::uint8_t>& alpha) {
  if (!validPicture(picture) || alpha.size() != picture.pixels.size()) return {};
  const std::vector<std::uint8_t> rgb = rgbBytes(picture);
  std::vector<std::uint8_t> rgba;
  rgba.reserve(alpha.size() * 4);
  for (std::size_t i = 0; i < alpha.size(); ++i) {
    // Pixel i owns three bytes from i * 3 on: for i = 2 bytes 6, 7 and 8 are copied, then its
    // alpha follows.
    rgba.insert(rgba.end(), rgb.begin() + static_cast<std::ptrdiff_t>(i * 3),
                rgb.begin() + static_cast<std::ptrdiff_t>(i * 3 + 3));
    rgba.push_back(alpha[i]);
  }
  return writePng(picture, rgba, PNG_FORMAT_RGBA);
}

namespace {

struct JpegErrorExit {
  // Must stay the first member: libjpeg knows only this part, and jpegFail casts its address back
  // to the whole struct.
  jpeg_error_mgr manager;
  std::jmp_buf jump;
};

// libjpeg does not expect its error handler to return, so this jumps back to the setjmp in
// compressJpeg, which then returns false.
[[noreturn]] void jpegFail(j_common_ptr info) { std::longjmp(reinterpret_cast<JpegErrorExit*>(info->err)->jump, 1); }

// Keeps libjpeg from printing its messages to stderr.
void jpegQuiet(j_common_ptr) {}

// The picture's samples as the JPEG stores them: 1, 3 or 4 bytes a pixel.
std::vector<std::uint8_t> jpegSamples(const Picture& picture, JpegKind kind) {
  std::vector<std::uint8_t> samples;
  for (const std::uint32_t pixel : picture.pixels) {
    const int red = static_cast<int>((pixel >> 16) & 0xFF);
    const int green = static_cast<int>((pixel >> 8) & 0xFF);
    const int blue = static_cast<int>(pixel & 0xFF);
    if (kind == JpegKind::Grey) {
      // The weights add up to 1000 and the 500 rounds to nearest: white stays 255, and pure red
      // gives 76745 / 1000 = 76.
      samples.push_back(static_cast<std::uint8_t>((red * 299 + green * 587 + blue * 114 + 500) / 1000));
    } else if (kind == JpegKind::InvertedCmyk) {
      // Stored inverted: 255 means no ink. Then red = cyan * black / 255 and so on.
      const int brightest = std::max({red, green, blue});
      const auto inverted = [brightest](int channel) {
        return static_cast<std::uint8_t>(brightest == 0 ? 0 : (channel * 255 + brightest / 2) / brightest);
      };
      samples.push_back(inverted(red));
      samples.push_back(inverted(green));
      samples.push_back(inverted(blue));
      samples.push_back(static_cast<std::uint8_t>(brightest));
    } else {
      samples.push_back(static_cast<std::uint8_t>(red));
      samples.push_back(static_cast<std::uint8_t>(green));
      samples.push_back(static_cast<std::uint8_t>(blue));
    }
  }
  return samples;
}

// Everything that must survive a longjmp lives outside the function that calls setjmp.
bool compressJpeg(jpeg_compress_struct& info, const Picture& picture, int quality, JpegKind kind,
                  const std::vector<std::uint8_t>& samples, unsigned char** buffer, unsigned long* size) {
  JpegErrorExit* error = reinterpret_cast<JpegErrorExit*>(info.err);
  // Must be set before the first libjpeg call, as even creating the compressor can fail. A later
  // error arrives here a second time with a non-zero value.
  if (setjmp(error->jump)) return false;
  jpeg_create_compress(&info);
  // libjpeg allocates the output and stores its address and size through these pointers; freeing
  // it is left to encodeJpeg.
  jpeg_mem_dest(&info, buffer, size);
  info.image_width = static_cast<JDIMENSION>(picture.width);
  info.image_height = static_cast<JDIMENSION>(picture.height);
  // Component count and colour space must be set before jpeg_set_defaults, which picks the file's
  // colour space from them, and must agree with the layout from jpegSamples.
  info.input_components = kind == JpegKind::Grey ? 1 : kind == JpegKind::InvertedCmyk ? 4 : 3;
  info.in_color_space = kind == JpegKind::Grey ? JCS_GRAYSCALE : kind == JpegKind::InvertedCmyk ? JCS_CMYK : JCS_RGB;
  jpeg_set_defaults(&info);  // CMYK gets the Adobe marker that says "inverted"
  jpeg_set_quality(&info, quality, TRUE);
  // Comes after the defaults, which would reset the scans to sequential.
  if (kind == JpegKind::Progressive) jpeg_simple_progression(&info);
  jpeg_start_compress(&info, TRUE);
  const std::size_t stride = static_cast<std::size_t>(picture.width) * static_cast<std::size_t>(info.input_components);
  // libjpeg advances next_scanline itself, so the row's address follows from it.
  while (info.next_scanline < info.image_height) {
    JSAMPROW row = const_cast<JSAMPROW>(samples.data() + stride * info.next_scanline);
    jpeg_write_scanlines(&info, &row, 1);
  }
  jpeg_finish_compress(&info);
  return true;
}

}  // namespace

std::vector<std::uint8_t> encodeJpeg(const Picture& picture, int quality, JpegKind kind) {
  if (!validPicture(picture)) return {};
  const std::vector<std::uint8_t> samples = jpegSamples(picture, kind);
  jpeg_compress_struct info;
  // Zeroed so that jpeg_destroy_compress finds no memory manager and does nothing if creation
  // failed.
  std::memset(&info, 0, sizeof info);
  JpegErrorExit error;
  std::memset(&error, 0, sizeof error);
  // Fills in the standard handlers, so the two replacements have to come after it.
  info.err = jpeg_std_error(&error.manager);
  error.manager.error_exit = jpegFail;
  error.manager.output_message = jpegQuiet;
  unsigned char* buffer = nullptr;
  unsigned long size = 0;
  const bool ok = compressJpeg(info, picture, quality, kind, samples, &buffer, &size);
  // Runs on success and failure alike. It does not release the output buffer, which came from
  // malloc and is therefore copied and then passed to free.
  jpeg_destroy_compress(&info);
  std::vector<std::uint8_t> out;
  if (ok && buffer != nullptr) out.assign(buffer, buffer + size);
  std::free(buffer);
  return out;
}

namespace {

// A growing file in memory for libtiff's client callbacks.
struct MemoryFile {
  std::vector<std::uint8_t> bytes;
  // May lie beyond the end after a seek; the next write then fills the gap with zeros.
  std::size_t position = 0;
};

// Gives a short count near the end and 0 at or past it.
tmsize_t memoryRead(thandle_t handle, void* data, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size < 0 || file->position >= file->bytes.size()) return 0;
  const std::size_t count = std::min(static_cast<std::size_t>(size), file->bytes.size() - file->position);
  std::memcpy(data, file->bytes.data() + file->position, count);
  file->position += count;
  return static_cast<tmsize_t>(count);
}

tmsize_t memoryWrite(thandle_t handle, void* data, tmsize_t size) {
  auto* file = static_cast<MemoryFile*>(handle);
  if (size < 0) return -1;
  const std::size_t count = static_cast<std::size_t>(size);
  // Grows only when the write runs past the end: 4 bytes at position 8 of a 10-byte file make it
  // 12 long. Earlier bytes are overwritten in place, which libtiff needs to fill in offsets
  // afterwards.
  if (file->bytes.size() < file->position + count) file->bytes.resize(file->position + count);
  std::memcpy(file->bytes.data() + file->position, data, count);
  file->position += count;
  return size;
}

toff_t memorySeek(thandle_t handle, toff_t offset, int whence) {
  auto* file = static_cast<MemoryFile*>(handle);
  // SEEK_SET keeps the base of 0.
  std::size_t base = 0;
  if (whence == SEEK_CUR) base = file->position;
  if (whence == SEEK_END) base = file->bytes.size();
  file->position = base + static_cast<std::size_t>(offset);
  return static_cast<toff_t>(file->position);
}

// Nothing to release, since encodeTiff owns the MemoryFile and still needs its bytes after
// closing.
int memoryClose(thandle_t) { return 0; }

toff_t memorySize(thandle_t handle) { return static_cast<toff_t>(static_cast<MemoryFile*>(handle)->bytes.size()); }

// 0 tells libtiff that mapping is not available, so it uses the read callback.
int memoryMap(thandle_t, void**, toff_t*) { return 0; }

void memoryUnmap(thandle_t, void*, toff_t) {}

}  // namespace

std::vector<std::uint8_t> encodeTiff(const Picture& picture) {
  if (!validPicture(picture)) return {};
  MemoryFile file;
  // libtiff keeps the address of `file` until TIFFClose, so the object must outlive the handle.
  // The name serves only for messages.
  TIFF* tiff = TIFFClientOpen("picture", "w", &file, memoryRead, memoryWrite, memorySeek, memoryClose, memorySize,
                              memoryMap, memoryUnmap);
  if (tiff == nullptr) return {};
  const std::uint32_t width = static_cast<std::uint32_t>(picture.width);
  const std::uint32_t height = static_cast<std::uint32_t>(picture.height);
  TIFFSetField(tiff, TIFFTAG_IMAGEWIDTH, width);
  TIFFSetField(tiff, TIFFTAG_IMAGELENGTH, height);
  TIFFSetField(tiff, TIFFTAG_SAMPLESPERPIXEL, 3);
  TIFFSetField(tiff, TIFFTAG_BITSPERSAMPLE, 8);
  TIFFSetField(tiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT);
  TIFFSetField(tiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG);
  TIFFSetField(tiff, TIFFTAG_PHOTOMETRIC, PHOTOMETRIC_RGB);
  TIFFSetField(tiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  // Set after width, samples and bits, because the default strip size is worked out from the
  // length of a row.
  TIFFSetField(tiff, TIFFTAG_ROWSPERSTRIP, TIFFDefaultStripSize(tiff, 0));

  // Not const, because TIFFWriteScanline takes a writable buffer; the picture itself is left
  // alone.
  std::vector<std::uint8_t> rgb = rgbBytes(picture);
  const std::size_t stride = static_cast<std::size_t>(width) * 3;
  bool ok = true;
  for (std::uint32_t row = 0; row < height && ok; ++row) {
    ok = TIFFWriteScanline(tiff, rgb.data() + stride * row, row, 0) == 1;
  }
  // Closing writes out the last strip and the directory, so `file.bytes` is complete only after
  // it. It also frees the handle when a row failed.
  TIFFClose(tiff);
  if (!ok) return {};
  return std::move(file.bytes);
}

// With several channels the samples must be interleaved. No samples at all still give a complete
// 44-byte header.
std::vector<std::uint8_t> encodeWav(const std::vector<std::int16_t>& samples, int sampleRate, int channels) {
  if (sampleRate <= 0 || channels <= 0 || channels > 8) return {};
  const std::uint32_t dataBytes = static_cast<std::uint32_t>(samples.size() * 2);
  // Bytes for one moment in time over all channels: stereo gives 4, and at 44100 Hz that makes a
  // byte rate of 176400.
  const std::uint32_t blockAlign = static_cast<std::uint32_t>(channels) * 2;
  const std::uint32_t rate = static_cast<std::uint32_t>(sampleRate);

  std::vector<std::uint8_t> out;
  out.reserve(44 + dataBytes);
  putTag(out, "RIFF");
  // The size of all that follows this field: the 44 header bytes less the 8 of "RIFF" and the
  // field itself, plus the data.
  platform::appendLe32(out, 36 + dataBytes);
  putTag(out, "WAVE");
  putTag(out, "fmt ");
  platform::appendLe32(out, 16);
  platform::appendLe16(out, 1);  // PCM
  platform::appendLe16(out, static_cast<std::uint32_t>(channels));
  platform::appendLe32(out, rate);
  platform::appendLe32(out, rate * blockAlign);
  platform::appendLe16(out, blockAlign);
  platform::appendLe16(out, 16);
  putTag(out, "data");
  platform::appendLe32(out, dataBytes);
  // The cast keeps the bit pattern, so -2 becomes 0xFFFE and is stored as FE FF.
  for (const std::int16_t sample : samples) platform::appendLe16(out, static_cast<std::uint16_t>(sample));
  return out;
}

// Replaces an existing file. Returns false if it can't be opened or written; empty `bytes` make an
// empty file and count as success.
bool writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
  std::ofstream file(path, std::ios::binary | std::ios::trunc);
  if (!file) return false;
  file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
  // Closed before the state is read, because buffered bytes may reach the disk only now and an
  // error would show only then.
  file.close();
  return static_cast<bool>(file);
}

}  // namespace tromml::tools
