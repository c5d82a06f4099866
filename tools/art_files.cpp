// Encodes the painted pictures and synthesised sounds and writes them out. The formats
// are mixed on purpose, so that playing the default game exercises every picture
// decoder; the keyed pictures avoid JPEG, whose artefacts would spoil the magenta key.
#include "art_files.h"

#include <cstdio>
#include <functional>

#include "art_mainscreen.h"
#include "art_sheet.h"
#include "art_sounds.h"
#include "art_sprites.h"
#include "image_writer.h"

namespace tromml::tools::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

struct OutputFile {
  std::string name;
  std::function<Bytes()> make;
};

Bytes asBmp(const Canvas& canvas) { return encodeBmp(canvas.picture()); }
Bytes asPng(const Canvas& canvas) { return encodePng(canvas.picture()); }
Bytes asTiff(const Canvas& canvas) { return encodeTiff(canvas.picture()); }
Bytes asJpeg(const Canvas& canvas) { return encodeJpeg(canvas.picture(), 92); }
Bytes asWav(const std::vector<std::int16_t>& samples) { return encodeWav(samples, kSampleRate, 1); }

std::vector<OutputFile> gameFiles() {
  return {
      {"mainscreen.jpg", [] { return asJpeg(paintMainScreen()); }},
      {"cursor.png", [] { return asPng(paintCursor()); }},
      {"stromml.bmp", [] { return asBmp(paintTromml(Facing::Front)); }},
      {"ltromml.bmp", [] { return asBmp(paintTromml(Facing::Left)); }},
      {"rtromml.bmp", [] { return asBmp(paintTromml(Facing::Right)); }},
      {"boden1.tiff", [] { return asTiff(paintGround()); }},
      {"coin1.png", [] { return asPng(paintCoin(0)); }},
      {"coin2.bmp", [] { return asBmp(paintCoin(1)); }},
      {"grass.png", [] { return asPng(paintGrass()); }},
      {"grassr.png", [] { return asPng(paintGrassRight()); }},
      {"blankframe.tiff", [] { return asTiff(paintBannerFrame()); }},
      {"eat.wav", [] { return asWav(synthEat()); }},
      {"finish.wav", [] { return asWav(synthFinish()); }},
  };
}

bool writeOne(const std::string& path, const Bytes& bytes) {
  if (!bytes.empty() && writeFile(path, bytes)) return true;
  std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

std::vector<std::string> gameFileNames() {
  std::vector<std::string> names;
  for (const OutputFile& file : gameFiles()) names.push_back(file.name);
  return names;
}

bool writeGameFiles(const std::string& folder) {
  bool allWritten = true;
  for (const OutputFile& file : gameFiles()) allWritten = writeOne(folder + "/" + file.name, file.make()) && allWritten;
  return allWritten;
}

bool writeSheet(const std::string& path) { return writeOne(path, asPng(paintSheet())); }

}  // namespace tromml::tools::art
