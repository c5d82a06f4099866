// Picture decoding: each format's pixels, detection by content, registration, damaged and
// hostile files, and the size limit checked before anything is allocated.
#include "platform/image_decode.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>

#include "image_writer.h"
#include "platform/little_endian.h"

namespace tromml::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;
using tools::JpegKind;
using tools::Picture;

// The flags are png, jpeg and tiff in that order. BMP has none because it decodes without being
// registered.
constexpr DecoderSet kAll{true, true, true};

// Packs to 0x00RRGGBB. Nothing is masked, so a component outside 0 to 255 would spill into its
// neighbours.
Pixel rgb(int r, int g, int b) { return static_cast<Pixel>((r << 16) | (g << 8) | b); }

// Every pixel different, so a swapped channel, row or column shows.
Picture gradient(int width, int height) {
  Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    // The factors keep each channel below 256 for the small pictures used here: at (4, 2) they
    // give 163, 107 and 131. From x = 7 red would be 283 and overflow, so wider pictures need
    // other factors.
    for (int x = 0; x < width; ++x) picture.pixels.push_back(rgb(x * 40 + 3, y * 50 + 7, (x + y) * 20 + 11));
  }
  return picture;
}

// Pseudo-random pixels: big files whose bytes are mostly pixel data.
Picture noise(int width, int height) {
  Picture picture{width, height, {}};
  // The fixed seed gives the same picture on every run, so a failing cut or damaged byte can be
  // reproduced.
  std::uint32_t state = 12345;
  for (int i = 0; i < width * height; ++i) {
    state = state * 1664525u + 1013904223u;
    // The shift drops the low bits, the least random ones of such a generator, and leaves a 24-bit
    // colour with a zero top byte.
    picture.pixels.push_back(state >> 8);
  }
  return picture;
}

// Four flat 16x16 quadrants, which JPEG keeps close to their colours.
constexpr Pixel kQuadrants[4] = {0xD02010, 0x20C040, 0x3030E0, 0xF0F0A0};

Picture quadrants() {
  Picture picture{32, 32, {}};
  for (int y = 0; y < 32; ++y) {
    // Integer division picks the quadrant: pixel (20, 5) gives 0 * 2 + 1, the second colour.
    for (int x = 0; x < 32; ++x) picture.pixels.push_back(kQuadrants[(y / 16) * 2 + x / 16]);
  }
  return picture;
}

// Compares blue, green and red separately, so a large error in one channel cannot hide behind two
// good ones.
bool near(Pixel actual, Pixel expected, int tolerance) {
  for (int shift : {0, 8, 16}) {
    const int a = static_cast<int>((actual >> shift) & 0xFF);
    const int e = static_cast<int>((expected >> shift) & 0xFF);
    if (std::abs(a - e) > tolerance) return false;
  }
  return true;
}

// One row of the format table. Tests loop over the table, so a format added there is covered by
// all of them.
struct Format {
  const char* name;
  ImageFormat format;
  std::function<Bytes(const Picture&)> encode;
};

// The JPEG encoder takes a quality and a kind as well, so it needs a lambda to fit the
// one-argument signature.
const Format kFormats[] = {
    {"bmp", ImageFormat::Bmp, tools::encodeBmp},
    {"png", ImageFormat::Png, tools::encodePng},
    {"jpeg", ImageFormat::Jpeg, [](const Picture& p) { return tools::encodeJpeg(p); }},
    {"tiff", ImageFormat::Tiff, tools::encodeTiff},
};

TEST(ImageDecode, LosslessFormatsGiveBackEveryPixel) {
  const Picture picture = gradient(5, 3);  // 15-byte BMP rows need padding
  for (const Format& format : kFormats) {
    if (format.format == ImageFormat::Jpeg) continue;
    SCOPED_TRACE(format.name);
    const std::optional<Image> image = decodeImage(format.encode(picture), kAll);
    ASSERT_TRUE(image);
    EXPECT_EQ(image->width, 5);
    EXPECT_EQ(image->height, 3);
    EXPECT_EQ(image->pixels, picture.pixels);
  }
}

TEST(ImageDecode, JpegColourModelsComeOutAsRgb) {
  // Computes the expected luma from weights that add up to 1000, with 500 added to round. For
  // 0xD02010 that is (208 * 299 + 32 * 587 + 16 * 114 + 500) / 1000 = 83.
  const auto grey = [](Pixel p) {
    const int level =
        static_cast<int>((((p >> 16) & 0xFF) * 299 + ((p >> 8) & 0xFF) * 587 + (p & 0xFF) * 114 + 500) / 1000);
    return rgb(level, level, level);
  };
  const struct Case {
    JpegKind kind;
    bool grey;
  } cases[] = {
      {JpegKind::Rgb, false}, {JpegKind::Progressive, false}, {JpegKind::InvertedCmyk, false}, {JpegKind::Grey, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.kind));
    const std::optional<Image> image = decodeImage(tools::encodeJpeg(quadrants(), 95, c.kind), kAll);
    ASSERT_TRUE(image);
    ASSERT_EQ(image->width, 32);
    ASSERT_EQ(image->height, 32);
    for (int q = 0; q < 4; ++q) {
      const Pixel expected = c.grey ? grey(kQuadrants[q]) : kQuadrants[q];
      // Samples the middle of each quadrant, away from the edges where JPEG blurs colours into
      // each other; q = 3 reads (24, 24).
      const Pixel actual = image->at((q % 2) * 16 + 8, (q / 2) * 16 + 8);
      EXPECT_TRUE(near(actual, expected, 10)) << std::hex << actual << " vs " << expected;
    }
  }
}

TEST(ImageDecode, FormatIsRecognisedByContent) {
  const Picture picture = gradient(2, 2);
  for (const Format& format : kFormats) {
    EXPECT_EQ(detectImageFormat(format.encode(picture)), format.format) << format.name;
  }
  // Apart from the big-endian TIFF, these are near misses: nothing at all, signatures one byte
  // short, a wrong TIFF version number and a format that is not supported. Short input must give
  // Unknown without reading past its end.
  const struct Case {
    Bytes bytes;
    ImageFormat format;
  } cases[] = {
      {{'M', 'M', 0, 0x2A, 0, 0, 0, 8}, ImageFormat::Tiff},
      {{}, ImageFormat::Unknown},
      {{'B'}, ImageFormat::Unknown},
      {{0xFF, 0xD8}, ImageFormat::Unknown},
      {{0x89, 'P', 'N', 'G', 0x0D, 0x0A, 0x1A}, ImageFormat::Unknown},
      {{'I', 'I', 0x2B, 0}, ImageFormat::Unknown},
      {{'G', 'I', 'F', '8', '9', 'a'}, ImageFormat::Unknown},
  };
  for (const Case& c : cases) EXPECT_EQ(detectImageFormat(c.bytes), c.format);
  EXPECT_FALSE(decodeImage(Bytes{'G', 'I', 'F', '8', '9', 'a', 1, 0, 1, 0}, kAll));
}

TEST(ImageDecode, OnlyRegisteredFormatsBesidesBmpDecode) {
  const Picture picture = gradient(3, 2);
  EXPECT_TRUE(decodeImage(tools::encodeBmp(picture), DecoderSet{}));
  const struct Case {
    Bytes bytes;
    DecoderSet only;
  } cases[] = {
      {tools::encodePng(picture), {true, false, false}},
      {tools::encodeJpeg(picture), {false, true, false}},
      {tools::encodeTiff(picture), {false, false, true}},
  };
  for (const Case& c : cases) {
    EXPECT_TRUE(decodeImage(c.bytes, c.only));
    // Every other decoder stays on, so the refusal can only come from the missing one, and no
    // other decoder may accept the file in its place.
    DecoderSet others = kAll;
    if (c.only.png) others.png = false;
    if (c.only.jpeg) others.jpeg = false;
    if (c.only.tiff) others.tiff = false;
    EXPECT_FALSE(decodeImage(c.bytes, others));
  }
}

TEST(ImageDecode, TruncatedFilesGiveNothing) {
  // Noise barely compresses, so the proportional cuts below land inside pixel data.
  const Picture picture = noise(40, 30);
  for (const Format& format : kFormats) {
    const Bytes whole = format.encode(picture);
    ASSERT_TRUE(decodeImage(whole, kAll)) << format.name;
    // The fixed cuts fall in or near the headers, the fractions in the body. Taking 16 bytes off
    // the end reaches past the 12-byte IEND chunk that closes a PNG, so its last data chunk is
    // damaged as well.
    for (const std::size_t cut : {std::size_t{3}, std::size_t{12}, std::size_t{40}, whole.size() / 4, whole.size() / 2,
                                  whole.size() * 3 / 4, whole.size() - 16}) {
      EXPECT_FALSE(decodeImage(std::span(whole).first(cut), kAll)) << format.name << " cut at " << cut;
    }
  }
}

// Damaged files may decode to garbage or to nothing, but never crash, hang or break the
// picture's own promises.
TEST(ImageDecode, CorruptedBytesNeverBreakThePicture) {
  const Picture picture = noise(24, 20);
  for (const Format& format : kFormats) {
    const Bytes whole = format.encode(picture);
    for (std::size_t at = 0; at < whole.size(); at += 5) {
      // The XOR flips a single bit and so always changes the byte, while 0x00 or 0xFF may happen
      // to equal what was there.
      for (const std::uint8_t value :
           {std::uint8_t{0x00}, std::uint8_t{0xFF}, static_cast<std::uint8_t>(whole[at] ^ 0x40)}) {
        Bytes damaged = whole;
        damaged[at] = value;
        const std::optional<Image> image = decodeImage(damaged, kAll);
        // Giving no picture is a valid answer to damage. Only a returned picture has to keep its
        // promises: an allowed size and exactly width * height pixels.
        if (!image) continue;
        ASSERT_TRUE(imageSizeAllowed(image->width, image->height)) << format.name << " at " << at;
        ASSERT_EQ(image->pixels.size(), static_cast<std::size_t>(image->width) * image->height);
      }
    }
  }
}

TEST(ImageDecode, LargestAllowedSideDecodesOneMoreIsRefused) {
  for (const Format& format : kFormats) {
    for (const bool across : {true, false}) {
      SCOPED_TRACE(std::string(format.name) + (across ? " wide" : " tall"));
      // Builds a picture one pixel thick, so the limit on a side is tested without a large area.
      const auto line = [across](int length) {
        return across ? Picture{length, 1, std::vector<std::uint32_t>(length, 0x406080)}
                      : Picture{1, length, std::vector<std::uint32_t>(length, 0x406080)};
      };
      const std::optional<Image> largest = decodeImage(format.encode(line(kMaxImageSide)), kAll);
      ASSERT_TRUE(largest);
      EXPECT_EQ(largest->pixels.size(), static_cast<std::size_t>(kMaxImageSide));
      EXPECT_FALSE(decodeImage(format.encode(line(kMaxImageSide + 1)), kAll));
    }
  }
}

// ---- Headers that claim huge pictures -----------------------------------------------------

void putLe32(Bytes& bytes, std::size_t at, std::uint32_t value) {
  // Writes the low byte first. at() throws if a patch would fall outside the file, so a wrong
  // offset fails the test instead of corrupting memory.
  for (int i = 0; i < 4; ++i) bytes.at(at + i) = static_cast<std::uint8_t>(value >> (8 * i));
}

void putBe(Bytes& bytes, std::size_t at, std::uint32_t value, int length) {
  // Writes the high byte first and drops whatever does not fit: 0x1234 with length 2 becomes 0x12,
  // 0x34.
  for (int i = 0; i < length; ++i) bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * (length - 1 - i)));
}

// The CRC-32 that PNG chunks carry, worked out bit by bit without a table; the starting value and
// the final inversion are part of the definition.
std::uint32_t crc32(const std::uint8_t* data, std::size_t size) {
  std::uint32_t crc = 0xFFFFFFFFu;
  for (std::size_t i = 0; i < size; ++i) {
    crc ^= data[i];
    // 0 - (crc & 1) is all ones when the low bit is set and zero otherwise, so the polynomial is
    // applied only in the first case.
    for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320u & (0u - (crc & 1u)));
  }
  return ~crc;
}

// Like the other claim functions, takes the file by value, so the caller's original stays
// unpatched for the next size.
Bytes claimBmp(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  putLe32(bytes, 18, width);
  putLe32(bytes, 22, height);
  return bytes;
}

Bytes claimPng(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  putBe(bytes, 16, width, 4);  // IHDR follows the signature
  putBe(bytes, 20, height, 4);
  // The checksum at 29 covers 17 bytes from 12 on: the 4-byte chunk type and 13 bytes of data. If
  // it were left stale, the file could be refused for its checksum and the size check would go
  // untested.
  putBe(bytes, 29, crc32(bytes.data() + 12, 17), 4);
  return bytes;
}

Bytes claimJpeg(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  // JPEG stores sides in 16 bits. An empty result tells the caller that this size cannot be
  // written.
  if (width > 0xFFFF || height > 0xFFFF) return {};
  std::size_t at = 2;
  // Walks the segments after the two-byte start marker until a frame header, markers C0 to C2. A
  // segment's length counts its own two bytes but not the marker, hence the extra 2 in each step.
  while (at + 9 < bytes.size() && !(bytes[at + 1] >= 0xC0 && bytes[at + 1] <= 0xC2)) {
    at += 2 + (static_cast<std::size_t>(bytes[at + 2]) << 8 | bytes[at + 3]);
  }
  // After the marker come two bytes of length and one of sample precision, so height is at 5 and
  // width, which follows it, at 7.
  putBe(bytes, at + 5, height, 2);
  putBe(bytes, at + 7, width, 2);
  return bytes;
}

Bytes claimTiff(Bytes bytes, std::uint32_t width, std::uint32_t height) {
  // Bytes 4 to 7 hold the offset of the first directory: a 16-bit entry count, then 12 bytes per
  // entry for tag, type, count and value. The little-endian reads match a file that starts with
  // II.
  const std::size_t directory = readLe32(bytes, 4);
  const std::size_t entries = readLe16(bytes, directory);
  for (std::size_t i = 0; i < entries; ++i) {
    const std::size_t entry = directory + 2 + 12 * i;
    const std::uint32_t tag = readLe16(bytes, entry);
    // Tag 256 is the image width and 257 its height.
    if (tag != 256 && tag != 257) continue;
    // The type is forced to 32 bits because a 16-bit field could not hold the larger claims. With
    // a count of 1 the value stands in the entry itself.
    bytes[entry + 2] = 4;  // LONG
    bytes[entry + 3] = 0;
    putLe32(bytes, entry + 4, 1);
    putLe32(bytes, entry + 8, tag == 256 ? width : height);
  }
  return bytes;
}

TEST(ImageDecode, HugeClaimedSizesAreRefusedBeforeAllocating) {
  const Picture picture = gradient(4, 4);
  const struct Claim {
    const char* name;
    Bytes original;
    std::function<Bytes(Bytes, std::uint32_t, std::uint32_t)> claim;
  } formats[] = {
      {"bmp", tools::encodeBmp(picture), claimBmp},
      {"png", tools::encodePng(picture), claimPng},
      {"jpeg", tools::encodeJpeg(picture), claimJpeg},
      {"tiff", tools::encodeTiff(picture), claimTiff},
  };
  // The sizes exceed the side limit by width and by height, combine moderate sides into 20,000,000
  // pixels, use the largest JPEG can state, overflow a 32-bit product, and turn negative when read
  // as signed.
  const struct Size {
    std::uint32_t width, height;
  } sizes[] = {{16385, 1}, {1, 16385}, {5000, 4000}, {65535, 65535}, {0x7FFFFFFF, 0x7FFFFFFF}, {0x80000000u, 2}};
  for (const Claim& format : formats) {
    // The patch itself is sound: claiming the true size still decodes.
    ASSERT_TRUE(decodeImage(format.claim(format.original, 4, 4), kAll)) << format.name;
    for (const Size& size : sizes) {
      const Bytes claimed = format.claim(format.original, size.width, size.height);
      if (claimed.empty()) continue;  // the format cannot say this size
      EXPECT_FALSE(decodeImage(claimed, kAll)) << format.name << " " << size.width << "x" << size.height;
    }
  }
}

TEST(ImageDecode, ProgressiveJpegWithEndlessScansIsRefused) {
  Bytes bytes = tools::encodeJpeg(quadrants(), 90, JpegKind::Progressive);
  // Repeat the final scan (its header and data up to the end-of-image marker) hundreds of times.
  std::size_t lastScan = 0;
  // The last match wins. Inside compressed data an FF byte is followed by 00 or a restart marker,
  // so FF DA there can only start a new scan.
  for (std::size_t i = 0; i + 1 < bytes.size(); ++i) {
    if (bytes[i] == 0xFF && bytes[i + 1] == 0xDA) lastScan = i;
  }
  ASSERT_GT(lastScan, 0u);
  // Leaves out the two-byte end-of-image marker; it is appended again once the copies are in
  // place.
  const Bytes scan(bytes.begin() + static_cast<std::ptrdiff_t>(lastScan), bytes.end() - 2);
  Bytes endless(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < 400; ++i) endless.insert(endless.end(), scan.begin(), scan.end());
  endless.insert(endless.end(), {0xFF, 0xD9});
  EXPECT_FALSE(decodeImage(endless, kAll));

  // The counterpart: five repeats still decode, so the refusal above comes from the number of
  // scans and not from repeating one.
  Bytes few(bytes.begin(), bytes.end() - 2);
  for (int i = 0; i < 5; ++i) few.insert(few.end(), scan.begin(), scan.end());
  few.insert(few.end(), {0xFF, 0xD9});
  EXPECT_TRUE(decodeImage(few, kAll));
}

TEST(ImageDecode, PngAlphaIsComposedOverBlack) {
  const Picture picture{3, 1, {0xC08040, 0xC08040, 0xC08040}};
  const std::optional<Image> image = decodeImage(tools::encodePngWithAlpha(picture, {0, 128, 255}), kAll);
  ASSERT_TRUE(image);
  EXPECT_EQ(image->at(0, 0), 0x000000u);
  EXPECT_EQ(image->at(2, 0), 0xC08040u);
  const Pixel half = image->at(1, 0);
  // Half of C08040 over black is 604020 when blended linearly: 192 * 128 / 255 is about 96, or
  // 0x60. The wide tolerance leaves room for other blending curves.
  EXPECT_TRUE(half != 0 && near(half, 0x604020, 0x30)) << std::hex << half;
}

// ---- Hand-made BMPs -----------------------------------------------------------------------

// A BMP with the given header size (12 or 40), palette and raw rows (already padded).
Bytes handBmp(int headerSize, int width, int height, int bitCount, const std::vector<Pixel>& palette,
              const Bytes& rows) {
  const bool core = headerSize == 12;
  // Palette entries take three bytes after a core header and four after the newer one, where the
  // fourth stays zero.
  const std::size_t paletteBytes = palette.size() * (core ? 3 : 4);
  // Holds both headers and the palette but no rows yet, so its size is also the offset of the
  // pixels, written at 10 below. Fields not set later, such as the compression, stay zero.
  Bytes bytes(14 + headerSize + paletteBytes, 0);
  bytes[0] = 'B';
  bytes[1] = 'M';
  putLe32(bytes, 2, static_cast<std::uint32_t>(bytes.size() + rows.size()));
  putLe32(bytes, 10, static_cast<std::uint32_t>(bytes.size()));
  putLe32(bytes, 14, static_cast<std::uint32_t>(headerSize));
  if (core) {
    // Core header fields are 16 bits wide and only their low bytes are written, so sides up to 255
    // can be stated.
    bytes[18] = static_cast<std::uint8_t>(width);
    bytes[20] = static_cast<std::uint8_t>(height);
    bytes[22] = 1;
    bytes[24] = static_cast<std::uint8_t>(bitCount);
  } else {
    putLe32(bytes, 18, static_cast<std::uint32_t>(width));
    // A negative height marks rows stored top first and is written as its two's complement: -2
    // becomes 0xFFFFFFFE.
    putLe32(bytes, 22, static_cast<std::uint32_t>(height));
    bytes[26] = 1;
    bytes[28] = static_cast<std::uint8_t>(bitCount);
    putLe32(bytes, 46, static_cast<std::uint32_t>(palette.size()));
  }
  std::size_t at = 14 + headerSize;
  for (const Pixel colour : palette) {
    // Colours are stored blue first, then green and red.
    bytes[at] = static_cast<std::uint8_t>(colour);
    bytes[at + 1] = static_cast<std::uint8_t>(colour >> 8);
    bytes[at + 2] = static_cast<std::uint8_t>(colour >> 16);
    at += core ? 3 : 4;
  }
  bytes.insert(bytes.end(), rows.begin(), rows.end());
  return bytes;
}

const std::vector<Pixel> kPalette = {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF};

// The old core header has no colour count: an 8-bit picture carries all 256 entries.
std::vector<Pixel> fullPalette() {
  std::vector<Pixel> palette = kPalette;
  // The filler is none of the four test colours, so an index that goes astray shows up in the
  // result.
  palette.resize(256, 0x123456);
  return palette;
}

TEST(ImageDecode, HandMadeBmpLayouts) {
  // Apart from the top-down case the bottom row comes first in the file, so indices 3, 2, 1 are
  // the second expected row. Rows are padded to four bytes: three 24-bit pixels take 9 and are
  // stored as 12. At 4 bits the high half comes first: 0x32, 0x10 reads 3, 2, 1 and an unused 0.
  const struct Case {
    const char* name;
    Bytes bytes;
    std::vector<Pixel> expected;  // 3x2, top row first
  } cases[] = {
      {"24-bit top-down",
       handBmp(40, 3, -2, 24, {}, {0, 0, 255, 0, 255, 0, 255, 0, 0, 0, 0, 0,  //
                                   1, 2, 3,   4, 5,   6, 7,   8, 9, 0, 0, 0}),
       {0xFF0000, 0x00FF00, 0x0000FF, 0x030201, 0x060504, 0x090807}},
      {"8-bit palette",
       handBmp(40, 3, 2, 8, kPalette, {3, 2, 1, 0, 0, 1, 2, 0}),
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00}},
      {"4-bit palette",
       handBmp(40, 3, 2, 4, kPalette, {0x32, 0x10, 0, 0, 0x01, 0x20, 0, 0}),
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00}},
      {"core header",
       handBmp(12, 3, 2, 8, fullPalette(), {3, 2, 1, 0, 0, 1, 2, 0}),
       {0xFF0000, 0x00FF00, 0x0000FF, 0xFFFFFF, 0x0000FF, 0x00FF00}},
  };
  for (const Case& c : cases) {
    const std::optional<Image> image = decodeImage(c.bytes, DecoderSet{});
    ASSERT_TRUE(image) << c.name;
    EXPECT_EQ(image->width, 3) << c.name;
    EXPECT_EQ(image->height, 2) << c.name;
    EXPECT_EQ(image->pixels, c.expected) << c.name;
  }
}

TEST(ImageDecode, BmpHeadersThatLieAreRefused) {
  const Bytes good = handBmp(40, 3, 2, 8, kPalette, {3, 2, 1, 0, 0, 1, 2, 0});
  // The unpatched file decodes, so each refusal below comes from its patch alone.
  ASSERT_TRUE(decodeImage(good, DecoderSet{}));
  // Always overwrites four bytes, so a patch to a 16-bit field also sets its neighbour: 0x00080002
  // at 26 writes two planes and keeps the bit count at 8.
  const auto patched = [&good](std::size_t at, std::uint32_t value) {
    Bytes bytes = good;
    putLe32(bytes, at, value);
    return bytes;
  };
  // The good file has 14 + 40 + 16 + 8 = 78 bytes with its pixels at 70. Three rows would need 12
  // bytes where 8 are left, 200 colours would take 800 bytes, and compression 2 is run-length
  // coding for 4-bit pixels while this picture has 8.
  const struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"pixels beyond the file", patched(10, 0xFFFFFFF0u)},
      {"pixels start inside the header", patched(10, 20)},
      {"header larger than the file", patched(14, 4000)},
      {"unknown header size", patched(14, 30)},
      {"zero width", patched(18, 0)},
      {"negative width", patched(18, 0xFFFFFFFDu)},
      {"height of INT_MIN", patched(22, 0x80000000u)},
      {"rows beyond the file", patched(22, 3)},
      {"bit count 7", patched(28, 7)},
      {"two planes", patched(26, 0x00080002u)},
      {"embedded png", patched(30, 5)},
      {"rle with wrong bit count", patched(30, 2)},
      {"more colours than 8 bits hold", patched(46, 257)},
      {"palette beyond the file", patched(46, 200)},
  };
  for (const Case& c : cases) EXPECT_FALSE(decodeImage(c.bytes, DecoderSet{})) << c.name;
}

}  // namespace
}  // namespace tromml::platform
