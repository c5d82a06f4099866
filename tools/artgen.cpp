// artgen: paints the default game's pictures and synthesises its sounds, and writes
// them into the game's data folder (the build runs it into the runtime folder).
//   artgen <data-folder>        writes every picture and sound named by ressources.txt
//   artgen --sheet <file.png>   writes a contact sheet of all pictures instead
// Exits with 1 when any file cannot be written, 2 on wrong arguments.
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "art_mainscreen.h"
#include "art_sheet.h"
#include "art_sounds.h"
#include "art_sprites.h"
#include "image_writer.h"

namespace {

using tromml::tools::art::Canvas;
using Bytes = std::vector<std::uint8_t>;

struct OutputFile {
  std::string name;
  std::function<Bytes()> make;
};

Bytes asBmp(const Canvas& canvas) { return tromml::tools::encodeBmp(canvas.picture()); }
Bytes asPng(const Canvas& canvas) { return tromml::tools::encodePng(canvas.picture()); }
Bytes asTiff(const Canvas& canvas) { return tromml::tools::encodeTiff(canvas.picture()); }
Bytes asJpeg(const Canvas& canvas) { return tromml::tools::encodeJpeg(canvas.picture(), 92); }
Bytes asWav(const std::vector<std::int16_t>& samples) {
  return tromml::tools::encodeWav(samples, tromml::tools::art::kSampleRate, 1);
}

// Every file of the default game. The formats are mixed on purpose, so that playing
// the default game exercises every picture decoder; the keyed pictures avoid JPEG,
// whose artefacts would spoil the magenta key.
std::vector<OutputFile> gameFiles() {
  using namespace tromml::tools::art;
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
  if (!bytes.empty() && tromml::tools::writeFile(path, bytes)) return true;
  std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
  return false;
}

bool writeGameFiles(const std::string& folder) {
  bool allWritten = true;
  for (const OutputFile& file : gameFiles()) allWritten = writeOne(folder + "/" + file.name, file.make()) && allWritten;
  return allWritten;
}

}  // namespace

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "--sheet") {
    return writeOne(arguments[1], asPng(tromml::tools::art::paintSheet())) ? 0 : 1;
  }
  if (arguments.size() == 1 && !arguments[0].empty() && arguments[0][0] != '-') {
    return writeGameFiles(arguments[0]) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: artgen <data-folder> | artgen --sheet <file.png>\n");
  return 2;
}
