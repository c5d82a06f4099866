// Writes the fuzzers' seed corpora: small files of every kind the readers take, made by
// our own writers (the content tools' picture, sound and level writers) or spelled out
// here byte by byte. Run at build time: make_seeds <folder> fills <folder>/<target>/.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <png.h>

#include "editor/recovery_format.h"
#include "game/share_code.h"
#include "platform/device/input_recording.h"
#include "platform/little_endian.h"
#include "tests/game/level_object_builder.h"
#include "tools/image_writer.h"
#include "tools/level_binary.h"

namespace {

using Bytes = std::vector<std::uint8_t>;
namespace fs = std::filesystem;
namespace tools = tromml::tools;

// Set once by main before the seed functions run. While it is empty, put would build paths
// relative to the current folder.
fs::path gRoot;

// Every seed ends up here, as root / target / name: "wave" and "mono.wav" give
// <folder>/wave/mono.wav. The name must therefore be unique within its target, because a second
// seed of the same name would go to the same path.
void put(const std::string& target, const std::string& name, const Bytes& bytes) {
  const fs::path folder = gRoot / target;
  fs::create_directories(folder);
  if (!tools::writeFile((folder / name).string(), bytes)) {
    // A seed that cannot be written ends the whole run with status 1, so a build step sees the
    // failure instead of going on with a partial corpus.
    std::fprintf(stderr, "make_seeds: cannot write %s\n", (folder / name).c_str());
    std::exit(1);
  }
}

// Copies the characters byte for byte, with no line-end or encoding conversion, so CR LF pairs,
// byte-order marks and invalid UTF-8 in the literals reach the file as spelled.
void putText(const std::string& target, const std::string& name, std::string_view text) {
  put(target, name, Bytes(text.begin(), text.end()));
}

// Red rises from left to right, green from top to bottom, and blue flips between 0 and 255 like a
// chessboard. Pixels are 0xRRGGBB, row by row from the top.
tools::Picture gradient(int width, int height) {
  tools::Picture picture{width, height, {}};
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      // Dividing by width - 1 lets the last column reach 255: a width of 5 gives 0, 63, 127, 191,
      // 255. A width of 1 would divide by zero, so it divides by 1 and gives 0.
      const auto r = static_cast<std::uint32_t>(x * 255 / (width > 1 ? width - 1 : 1));
      const auto g = static_cast<std::uint32_t>(y * 255 / (height > 1 ? height - 1 : 1));
      picture.pixels.push_back(r << 16 | g << 8 | ((x + y) % 2 ? 0xFFu : 0x00u));
    }
  }
  return picture;
}

using tromml::platform::appendLe16;
using tromml::platform::appendLe32;

// A BMP with a 40-byte header (108 with bit masks), a grey ramp palette for <= 8 bits,
// and the given pixel bytes (already laid out as rows or as RLE codes).
Bytes bmp(int width, int height, int bits, std::uint32_t compression, const Bytes& pixelBytes) {
  // One palette entry for each value a pixel can hold: 2, 16 or 256 for 1, 4 or 8 bits. Deeper
  // pictures carry their colours in the pixels and have none.
  const std::uint32_t paletteEntries = bits <= 8 ? (1u << bits) : 0;
  const bool masks = compression == 3;
  const std::uint32_t headerSize = masks ? 108 : 40;
  // Where the pixels start: 14 bytes of file header, the info header, then 4 bytes per palette
  // entry. An 8-bit picture gives 14 + 40 + 1024 = 1078, a 24-bit one 54. The parts appended below
  // must add up to this number.
  const std::uint32_t offset = 14 + headerSize + paletteEntries * 4;
  Bytes out = {'B', 'M'};
  appendLe32(out, offset + static_cast<std::uint32_t>(pixelBytes.size()));
  appendLe32(out, 0);
  appendLe32(out, offset);
  appendLe32(out, headerSize);
  appendLe32(out, static_cast<std::uint32_t>(width));
  appendLe32(out, static_cast<std::uint32_t>(height));
  appendLe16(out, 1);
  appendLe16(out, static_cast<std::uint32_t>(bits));
  appendLe32(out, compression);
  appendLe32(out, static_cast<std::uint32_t>(pixelBytes.size()));
  appendLe32(out, 2835);
  appendLe32(out, 2835);
  appendLe32(out, paletteEntries);
  appendLe32(out, 0);
  if (masks) {
    // Masks follow in the order red, green, blue, alpha. 16-bit pixels are split 5-6-5 without
    // alpha; otherwise each channel has 8 bits, with alpha in the top byte.
    const bool five = bits == 16;
    appendLe32(out, five ? 0xF800u : 0x00FF0000u);
    appendLe32(out, five ? 0x07E0u : 0x0000FF00u);
    appendLe32(out, five ? 0x001Fu : 0x000000FFu);
    appendLe32(out, five ? 0u : 0xFF000000u);
    appendLe32(out, 0x73524742u);  // "sRGB"
    // Fills the rest of the long header with zeros: 40 bytes of basic fields, 16 of masks, 4 of
    // colour space and these 48 make the 108 declared in headerSize.
    for (int i = 0; i < 12; ++i) appendLe32(out, 0);
  }
  for (std::uint32_t i = 0; i < paletteEntries; ++i) {
    const auto grey = static_cast<std::uint8_t>(paletteEntries > 1 ? i * 255 / (paletteEntries - 1) : 0);
    // Entries are stored blue, green, red, reserved. Red runs against the other two, so a reader
    // that swaps red and blue gives visibly different colours.
    out.insert(out.end(), {grey, grey, static_cast<std::uint8_t>(255 - grey), 0});
  }
  out.insert(out.end(), pixelBytes.begin(), pixelBytes.end());
  return out;
}

// Uncompressed pixel rows filled with a fixed byte pattern, so each build produces the same seeds.
Bytes rows(int width, int height, int bits) {
  // BMP rows are padded to a multiple of 4 bytes, so the bit count is rounded up to whole 32-bit
  // words. For 7 pixels, 1 bit each gives 4 bytes, and 24 bits each gives 168 bits, 6 words, 24
  // bytes.
  const std::size_t stride = (static_cast<std::size_t>(width) * bits + 31) / 32 * 4;
  Bytes out(stride * height);
  for (std::size_t i = 0; i < out.size(); ++i) out[i] = static_cast<std::uint8_t>(i * 37 + 11);
  return out;
}

void bmpSeeds() {
  put("bmp", "rgb24_5x3.bmp", tools::encodeBmp(gradient(5, 3)));
  put("bmp", "rgb24_1x1.bmp", tools::encodeBmp(gradient(1, 1)));
  for (int bits : {1, 4, 8, 16, 24, 32}) {
    put("bmp", "rows" + std::to_string(bits) + "_7x3.bmp", bmp(7, 3, bits, 0, rows(7, 3, bits)));
  }
  put("bmp", "masks16_4x2.bmp", bmp(4, 2, 16, 3, rows(4, 2, 16)));
  put("bmp", "masks32_4x2.bmp", bmp(4, 2, 32, 3, rows(4, 2, 32)));
  // Run-length codes: runs, an absolute stretch, a jump, line and picture ends.
  put("bmp", "rle8_8x3.bmp", bmp(8, 3, 8, 1, {4, 7, 0, 4, 1, 2, 3, 4, 0, 0, 0, 2, 2, 1, 3, 9, 0, 0, 8, 200, 0, 1}));
  // Two pixels share a byte here. 8, 0x12 is a run of eight pixels alternating 1 and 2; 0, 4,
  // 0x34, 0x56 spells out the four pixels 3, 4, 5, 6.
  put("bmp", "rle4_8x3.bmp", bmp(8, 3, 4, 2, {8, 0x12, 0, 0, 0, 4, 0x34, 0x56, 0, 0, 6, 0x77, 0, 1}));
  Bytes topDown = bmp(3, 2, 24, 0, rows(3, 2, 24));
  // The height is the little-endian field at byte 22, after the 14-byte file header, the header
  // size and the width. -2 is FE FF FF FF, and a negative height marks rows stored from the top
  // down.
  topDown[22] = 0xFE;  // height -2
  topDown[23] = topDown[24] = topDown[25] = 0xFF;
  put("bmp", "topdown24_3x2.bmp", topDown);
}

// A 16-bit PNG (linear RGB with alpha), which the game reduces to 8 bits itself.
Bytes sixteenBitPng(int width, int height) {
  std::vector<png_uint_16> samples;
  for (int i = 0; i < width * height; ++i) {
    // Four samples per pixel, as the linear RGB-alpha format expects. The mask wraps sums beyond
    // 16 bits: the last sample of a 4 x 3 picture is 11 * 4099 + 3 * 16411 = 94322, stored as
    // 28786.
    for (int c = 0; c < 4; ++c) samples.push_back(static_cast<png_uint_16>((i * 4099 + c * 16411) & 0xFFFF));
  }
  png_image png{};
  png.version = PNG_IMAGE_VERSION;
  png.width = static_cast<png_uint_32>(width);
  png.height = static_cast<png_uint_32>(height);
  png.format = PNG_FORMAT_LINEAR_RGB_ALPHA;
  png_alloc_size_t size = 0;
  // The first call only asks for the size, the second writes. The 0 after the size turns off
  // conversion to 8 bits, which would defeat this seed. A failure in either returns an empty
  // vector.
  if (!png_image_write_get_memory_size(png, size, 0, samples.data(), 0, nullptr)) return {};
  Bytes out(size);
  if (!png_image_write_to_memory(&png, out.data(), &size, 0, samples.data(), 0, nullptr)) return {};
  // The second call sets size to the bytes it really wrote, so the buffer is cut to that.
  out.resize(size);
  return out;
}

void pictureSeeds() {
  bmpSeeds();
  put("png", "rgb_6x4.png", tools::encodePng(gradient(6, 4)));
  put("png", "rgb_1x1.png", tools::encodePng(gradient(1, 1)));
  // The alpha list holds one byte per pixel, 25 for 5 x 5, so it must change along with the
  // picture's size.
  put("png", "rgba_5x5.png", tools::encodePngWithAlpha(gradient(5, 5), Bytes(25, 0x80)));
  put("png", "rgba16_4x3.png", sixteenBitPng(4, 3));
  put("jpeg", "rgb_16x8.jpg", tools::encodeJpeg(gradient(16, 8), 80, tools::JpegKind::Rgb));
  put("jpeg", "grey_8x8.jpg", tools::encodeJpeg(gradient(8, 8), 60, tools::JpegKind::Grey));
  put("jpeg", "progressive_9x7.jpg", tools::encodeJpeg(gradient(9, 7), 70, tools::JpegKind::Progressive));
  put("jpeg", "cmyk_8x8.jpg", tools::encodeJpeg(gradient(8, 8), 75, tools::JpegKind::InvertedCmyk));
  put("tiff", "rgb_6x5.tiff", tools::encodeTiff(gradient(6, 5)));
  put("tiff", "rgb_1x1.tiff", tools::encodeTiff(gradient(1, 1)));
}

void waveSeeds() {
  std::vector<std::int16_t> samples;
  // A sawtooth of 16 steps from -16000 to 14000, repeated four times, which stays inside the
  // 16-bit range.
  for (int i = 0; i < 64; ++i) samples.push_back(static_cast<std::int16_t>((i % 16) * 2000 - 16000));
  put("wave", "mono.wav", tools::encodeWav(samples, 22050, 1));
  put("wave", "stereo.wav", tools::encodeWav(samples, 44100, 2));
  put("wave", "empty_data.wav", tools::encodeWav({}, 8000, 1));
}

void levelSeeds() {
  using tools::MapObject;
  put("level_file", "three_objects.lvl",
      tools::encodeLevel({MapObject{1, 0, 736, 0}, MapObject{2, 64, 700, 0}, MapObject{3, 1100, 736, 1}}));
  put("level_file", "empty.lvl", tools::encodeLevel({}));
  // A header with two values before the records, and a text ended by CR LF.
  Bytes withValues(32, 0);
  // The counts are little-endian 32-bit fields in a zeroed header, so setting the lowest byte is
  // enough. They must match the two values and the one record appended below.
  withValues[20] = 2;  // value count
  withValues[24] = 1;  // object count
  for (std::uint32_t v : {7u, 0xFFFFFFFFu}) appendLe32(withValues, v);
  appendLe32(withValues, 1);
  for (char c : std::string_view("coin\r\n")) withValues.push_back(static_cast<std::uint8_t>(c));
  for (std::uint32_t v : {32u, 64u, 2u}) appendLe32(withValues, v);
  withValues.push_back(0);
  appendLe32(withValues, 3);
  put("level_file", "values_crlf.lvl", withValues);
  // The editor opens and saves the same files.
  put("level_editing", "three_objects.lvl",
      tools::encodeLevel({MapObject{1, 0, 736, 0}, MapObject{2, 64, 700, 0}, MapObject{3, 1100, 736, 1}}));
  put("level_editing", "values_crlf.lvl", withValues);
  // The full file is 67 bytes: 32 of header, 8 of values and a 27-byte record. Dropping 3 leaves
  // the record's last 4-byte field with a single byte.
  put("level_editing", "cut_short.lvl", Bytes(withValues.begin(), withValues.end() - 3));
}

// Share codes of small levels (the inputs as text), and the level inside such a code (the
// inputs the fuzzer frames itself): grid objects, off-grid ones, unknown kinds, odd texts.
void shareSeeds() {
  namespace game = tromml::game;
  const auto objectOf = tromml::game::testing::levelObject;
  const game::SharedLevel levels[] = {
      {"Die Wiese",
       {objectOf(1, game::kindText(game::kGround), 0, 736, game::kGround, 0, 0),
        objectOf(2, game::kindText(game::kCoin), 64, 224, game::kCoin, 0, 0),
        objectOf(3, game::kindText(game::kGrassRight), 992, 704, game::kGrassRight, 0, 1)}},
      {"Fremd \xFC\x80",
       {objectOf(9, "", -1, 2000, 99, 7, 3), objectOf(-4, "a long text of a stranger", 33, 17, 0, 0, 255)}},
      {"", {}},
  };
  int number = 0;
  for (const game::SharedLevel& level : levels) {
    std::string reason;
    const std::string code = game::encodeShareCode(level, reason).value_or("");
    const std::string name = "level" + std::to_string(++number);
    putText("share_code", name + ".txt", code);
    putText("share_code", name + "_link.txt", "https://example.org/tromml/#level=" + code + "\n");
  }
  // The level inside a code: title "T", a coin on the grid and an unknown kind off it.
  put("share_code", "payload.bin", Bytes{1, 'T', 2, 0x01, 4, 0x0C, 14, 3, 5, 2});
  // A challenge: the first level with a run of three steps, one after a long pause.
  const game::Run run{{{2651, game::Direction::Right}, {2801, game::Direction::Down}, {9000, game::Direction::Left}}};
  std::string reason;
  const std::string challenge = game::encodeChallengeCode(levels[0], run, reason).value_or("");
  putText("share_code", "challenge.txt", challenge);
  putText("share_code", "challenge_link.txt", "https://example.org/tromml/#level=" + challenge + "\n");
  // The same level and run inside a code, as the fuzzer frames payloads: the run's bytes
  // after the level's.
  put("share_code", "challenge_payload.bin", Bytes{1, 'T', 1, 0x01, 4, 3, 0xFC, 0xDB, 0x14, 0x01, 0x7E});
}

// Recovery files: one of a level with its title and the file it was made to, one of a new
// level, and one of the first versions (the level alone).
void recoverySeeds() {
  using tools::MapObject;
  const Bytes level =
      tools::encodeLevel({MapObject{1, 0, 736, 0}, MapObject{2, 64, 700, 0}, MapObject{3, 1100, 736, 1}});
  tromml::editor::RecoveryContents kept;
  kept.title = "Die Wiese\\nSammle alle M\xFCnzen";
  kept.basedOn = tromml::editor::RecoveryBase{static_cast<std::int64_t>(level.size()), 1767225600123456789};
  kept.level = level;
  put("recovery", "based_on.recovery", tromml::editor::encodeRecovery(kept));
  kept.basedOn.reset();
  kept.title = "";
  put("recovery", "new_level.recovery", tromml::editor::encodeRecovery(kept));
  put("recovery", "first_version.recovery", level);
}

void textSeeds() {
  putText("level_list", "campaign.txt",
          "[general]\nlevels = 3\n\n[1]\nmap = 01.lvl\ndesc = First|a meadow\n"
          "[2]\r\nmap=02.lvl\r\ndesc=Second\r\n; a comment\n[3]\n  map = 03.lvl\n");
  // Upper-case names, a signed number, a group given twice, a group without its closing bracket
  // and a key without "=". When editing such literals, note that a hex escape swallows any hex
  // digits that follow it.
  putText("level_list", "bom_and_case.txt",
          "\xEF\xBB\xBF[GENERAL]\nLEVELS=+2\n[1]\nMap = k\xC3\xA4se.lvl\n[1]\nmap = twice\n[2\ndesc\n");
  // The count is far beyond the 32-bit limit of 2147483647, and only group 7 exists.
  putText("level_list", "huge_count.txt", "[general]\nlevels=99999999999\n[7]\nmap=x\n");
  // Group 1 holds valid UTF-8, while the lone FC byte in group 2 is not valid, so one file mixes
  // both encodings.
  putText("level_list", "utf8_without_mark.txt",
          "[general]\nlevels=2\n[1]\nmap=gr\xC3\xBCn.lvl\ndesc=Wiese \xE2\x80\x93 leicht\n[2]\nmap=gr\xFCn.lvl\n");
  putText("style_sheet", "menu.style",
          "DUSKWIRE_VISUAL_GUI_STYLESHEET V1\n; comment\nbackground $264A2E\nforeground $C8E6F2\n"
          "border $3CA8D4\nbackground_over $307A54\nforeground_over 123456\n");
  // The first line differs from the one above in letter case only, and the last line has no line
  // end.
  putText("style_sheet", "wrong_head.style", "duskwire_visual_gui_stylesheet v1\r\nforeground %1010\r\n x border -5");
  putText("resource_list", "list.txt",
          "// pictures\nsprite:back ./data/back.jpg\ntranssprite:cursor ./data/cursor.png\n"
          "transspriteanim:coin ./data/coin1.png ./data/coin2.bmp 200\nspriteanim:x a.bmp b.bmp -1\n"
          "sound:jump ./data/jump.wav\nother:music ./data/tune.mp3\ntranssprite:ground ./data/g.tiff\n");
  putText("resource_list", "utf8_with_mark.txt",
          "\xEF\xBB\xBFsprite:coinu ./data/M\xC3\x9CNZE.BMP\nsprite:old ./data/M\xDCNZE.BMP\n"
          "sprite:far ./data/\xE6\x97\xA5.png\n");
}

// A short game as the recording device writes it: every kind of record, answered and not.
void recordingSeeds() {
  using tromml::platform::InputRecord;
  std::ostringstream out;
  tromml::platform::InputRecordWriter writer(out);
  InputRecord record;
  record.kind = InputRecord::Kind::Ticks;
  record.ticks = 5000000;
  writer.write(record);
  record.kind = InputRecord::Kind::Keyboard;
  record.answer = true;
  record.keys[1] = record.keys[32] = record.keys[255] = true;
  writer.write(record);
  record.answer = false;
  writer.write(record);
  record.kind = InputRecord::Kind::MouseEvent;
  record.answer = true;
  record.event = {tromml::platform::MouseEvent::Kind::Motion, -3, 70000, 0};
  writer.write(record);
  record.event = {tromml::platform::MouseEvent::Kind::ButtonDown, 0, 0, 1};
  writer.write(record);
  record.answer = false;
  writer.write(record);
  record.kind = InputRecord::Kind::MouseActive;
  record.answer = true;
  writer.write(record);
  record.kind = InputRecord::Kind::TypedText;
  record.text = "H\xC3\xB6hle";
  writer.write(record);
  record.kind = InputRecord::Kind::Clipboard;
  record.text = "https://example.org/#level=AbC";
  writer.write(record);
  record.kind = InputRecord::Kind::OpenedLevel;
  record.size = 1234;
  record.crc = 0xCAFE0001u;
  writer.write(record);
  const std::string bytes = out.str();
  put("input_recording", "every_kind.rec", Bytes(bytes.begin(), bytes.end()));

  // The headers of a game started in the editor and of one started on a shared level.
  for (const auto& [name, session] :
       {std::pair{"editor.rec", tromml::platform::RecordedSession{true, "mine.lvl", {}}},
        std::pair{"shared.rec", tromml::platform::RecordedSession{false, "", "AbC-_9"}}}) {
    std::ostringstream header;
    const tromml::platform::InputRecordWriter headerWriter(header, session);
    const std::string headerBytes = header.str();
    put("input_recording", name, Bytes(headerBytes.begin(), headerBytes.end()));
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: make_seeds <folder>\n");
    return 2;
  }
  gRoot = argv[1];
  pictureSeeds();
  waveSeeds();
  levelSeeds();
  textSeeds();
  shareSeeds();
  recordingSeeds();
  recoverySeeds();
  return 0;
}
