// The WAVE check: good files of each supported encoding pass; lying chunk sizes, missing
// chunks, odd formats and truncated files are refused.
#include "platform/wave.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "image_writer.h"
#include "platform/little_endian.h"

namespace tromml::platform {
namespace {

using Bytes = std::vector<std::uint8_t>;

// Builds WAVE files in memory, chunk by chunk, and asks isPlayableWave for a verdict on each.
// Chunk and Format describe a file, fmtBody and extensibleBody turn a format into bytes, and riff
// joins the chunks and fills in the sizes. The tests then go through good files, files with wrong
// or missing parts, and a good file cut at several lengths.
struct Chunk {
  std::string id;
  Bytes body;
  std::uint32_t claimedSize = 0xFFFFFFFF;  // the true size unless set
};

// "RIFF" size "WAVE" and the chunks, odd ones padded.
Bytes riff(const std::vector<Chunk>& chunks, const char* form = "WAVE") {
  // The four zeros hold the place of the RIFF size, which is known only after the chunks are
  // appended.
  Bytes bytes = {'R', 'I', 'F', 'F', 0, 0, 0, 0};
  bytes.insert(bytes.end(), form, form + 4);
  for (const Chunk& chunk : chunks) {
    bytes.insert(bytes.end(), chunk.id.begin(), chunk.id.end());
    // A claimed size changes this field alone; the real body and its padding still follow.
    // {"data", kSamples, 65} announces 65 bytes before 64.
    appendLe32(bytes,
               chunk.claimedSize != 0xFFFFFFFF ? chunk.claimedSize : static_cast<std::uint32_t>(chunk.body.size()));
    bytes.insert(bytes.end(), chunk.body.begin(), chunk.body.end());
    // Chunks start at even offsets. The pad byte is not part of the chunk's size, so a 5-byte LIST
    // still says 5.
    if (chunk.body.size() % 2 == 1) bytes.push_back(0);
  }
  // Counts everything after the first 8 bytes, padding included: a 16-byte format and 64 bytes of
  // data make 12 + 24 + 72 = 108 bytes, so 100 is stored.
  const auto riffSize = static_cast<std::uint32_t>(bytes.size() - 8);
  for (int i = 0; i < 4; ++i) bytes[4 + i] = static_cast<std::uint8_t>(riffSize >> (8 * i));
  return bytes;
}

struct Format {
  std::uint32_t tag = 1;
  std::uint32_t channels = 1;
  std::uint32_t rate = 22050;
  std::uint32_t bits = 16;
  std::uint32_t blockAlign = 0;  // channels * bits / 8 unless set
};

Bytes fmtBody(const Format& f) {
  // Two channels of 24 bits give 2 * 24 / 8 = 6 bytes a frame. A value other than 0 is written as
  // given, which lets a case contradict its channels and bits.
  const std::uint32_t blockAlign = f.blockAlign != 0 ? f.blockAlign : f.channels * f.bits / 8;
  Bytes body;
  appendLe16(body, f.tag);
  appendLe16(body, f.channels);
  appendLe32(body, f.rate);
  appendLe32(body, f.rate * blockAlign);
  appendLe16(body, blockAlign);
  appendLe16(body, f.bits);
  return body;
}

// An extensible format chunk whose sub-format is the given encoding.
Bytes extensibleBody(std::uint32_t subFormat, std::uint32_t bits) {
  Bytes body = fmtBody({0xFFFE, 2, 44100, bits, 0});
  // Size of the extension after this field: 2 bytes of valid bits, 4 of speaker mask and 16 of
  // sub-format make 22.
  appendLe16(body, 22);
  appendLe16(body, bits);
  appendLe32(body, 3);  // front left and right
  // The encoding number fills the first 4 of the sub-format's 16 bytes; the 12 appended next
  // complete it.
  appendLe32(body, subFormat);
  body.insert(body.end(), {0x00, 0x00, 0x10, 0x00, 0x80, 0x00, 0x00, 0xAA, 0x00, 0x38, 0x9B, 0x71});
  return body;
}

// 64 bytes divide evenly into the 1-, 2-, 4- and 8-byte frames of the playable cases. The 6-byte
// frames of 24-bit stereo bring their own 60 bytes.
const Bytes kSamples(64, 0x10);

Chunk fmt(const Format& format) { return {"fmt ", fmtBody(format)}; }
Chunk data(Bytes body = kSamples) { return {"data", std::move(body)}; }

TEST(Wave, PlayableFiles) {
  const struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"written mono", tools::encodeWav(std::vector<std::int16_t>(100, 1000), 22050, 1)},
      {"written stereo", tools::encodeWav(std::vector<std::int16_t>(100, -1000), 44100, 2)},
      {"8-bit", riff({fmt({1, 1, 8000, 8}), data()})},
      {"24-bit stereo", riff({fmt({1, 2, 48000, 24}), data(Bytes(60, 0))})},
      {"float", riff({fmt({3, 2, 48000, 32}), data()})},
      {"a-law", riff({fmt({6, 1, 8000, 8}), data()})},
      {"mu-law", riff({fmt({7, 1, 8000, 8}), data()})},
      {"extensible pcm", riff({{"fmt ", extensibleBody(1, 16)}, data()})},
      {"extensible float", riff({{"fmt ", extensibleBody(3, 32)}, data()})},
      {"odd chunk padded before data", riff({fmt({}), {"LIST", Bytes(5, 'x')}, data()})},
      {"extra chunk after data", riff({fmt({}), data(), {"junk", Bytes(3, 0)}})},
  };
  for (const Case& c : cases) EXPECT_TRUE(isPlayableWave(c.bytes)) << c.name;
}

// PlayableFiles accepts files built on fmt({}) and data(), so a refusal here comes from what the
// case changes or leaves out.
TEST(Wave, RefusedFiles) {
  Bytes notRiff = riff({fmt({}), data()});
  // Spoils one letter of the first tag; all that follows stays well formed.
  notRiff[3] = 'X';
  const struct Case {
    const char* name;
    Bytes bytes;
  } cases[] = {
      {"empty", {}},
      {"not RIFF", notRiff},
      {"RIFF but not WAVE", riff({fmt({}), data()}, "AVI ")},
      {"no fmt chunk", riff({data()})},
      {"no data chunk", riff({fmt({})})},
      {"no chunks", riff({})},
      {"data size beyond the file", riff({fmt({}), {"data", kSamples, 65}})},
      {"data size of 4 GiB", riff({fmt({}), {"data", kSamples, 0xFFFFFFF0u}})},
      {"fmt size beyond the file", riff({{"fmt ", fmtBody({}), 400}, data()})},
      {"other chunk beyond the file", riff({fmt({}), {"LIST", Bytes(4, 0), 0x7FFFFFFF}, data()})},
      {"fmt too short", riff({{"fmt ", Bytes(14, 1)}, data()})},
      {"mp3 encoding", riff({fmt({0x55, 2, 44100, 0, 1}), data()})},
      {"no channels", riff({fmt({1, 0, 22050, 16, 2}), data()})},
      {"nine channels", riff({fmt({1, 9, 22050, 16}), data()})},
      {"rate 0", riff({fmt({1, 1, 0, 16}), data()})},
      {"rate 384001", riff({fmt({1, 1, 384001, 16}), data()})},
      {"12-bit pcm", riff({fmt({1, 1, 22050, 12, 2}), data()})},
      {"block align disagrees", riff({fmt({1, 2, 22050, 16, 2}), data()})},
      {"extensible mp3", riff({{"fmt ", extensibleBody(0x55, 16)}, data()})},
      {"extensible too short", riff({fmt({0xFFFE, 2, 44100, 16}), data()})},
      // Sane on the surface, but not something the sound device can decode.
      {"64-bit float", riff({fmt({3, 1, 22050, 64}), data()})},
      {"ms adpcm without its coefficients", riff({fmt({2, 1, 22050, 4, 256}), data(Bytes(256, 0))})},
  };
  for (const Case& c : cases) EXPECT_FALSE(isPlayableWave(c.bytes)) << c.name;
}

TEST(Wave, TruncatedFilesAreRefused) {
  const Bytes whole = tools::encodeWav(std::vector<std::int16_t>(50, 300), 22050, 1);
  ASSERT_TRUE(isPlayableWave(whole));
  // The cuts fall inside the RIFF header, the format chunk, the data chunk's header and the
  // samples. Fifty 16-bit samples take 100 bytes, so behind a plain 44-byte header a cut at 142
  // loses just the last sample. The sizes in the headers still describe the whole file.
  for (const std::size_t cut : {4u, 11u, 12u, 20u, 36u, 43u, 44u, 60u, 142u}) {
    EXPECT_FALSE(isPlayableWave(std::span(whole).first(cut))) << cut;
  }
}

}  // namespace
}  // namespace tromml::platform
