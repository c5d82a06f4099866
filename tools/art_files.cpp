// Encodes the painted pictures and synthesised sounds and writes them out. The formats
// are mixed on purpose, so that playing the default game exercises every picture
// decoder; the keyed pictures avoid JPEG, whose artefacts would spoil the magenta key.
#include "art_files.h"

#include <cstdio>
#include <functional>
#include <map>

#include "art_mainscreen.h"
#include "art_sheet.h"
#include "art_sounds.h"
#include "art_sprites.h"
#include "image_writer.h"
#include "resources/default_assets.h"

namespace tromml::tools::art {
namespace {

using Bytes = std::vector<std::uint8_t>;

Bytes asBmp(const Canvas& canvas) { return encodeBmp(canvas.picture()); }
Bytes asPng(const Canvas& canvas) { return encodePng(canvas.picture()); }
Bytes asTiff(const Canvas& canvas) { return encodeTiff(canvas.picture()); }
Bytes asJpeg(const Canvas& canvas) { return encodeJpeg(canvas.picture(), 92); }
Bytes asWav(const std::vector<std::int16_t>& samples) { return encodeWav(samples, kSampleRate, 1); }

// How each file of the default game is made, by its name in the asset table. A name the
// table gains without a painter here fails the run (writeGameFiles) and the tools' tests.
const std::map<std::string, std::function<Bytes()>>& painters() {
  static const std::map<std::string, std::function<Bytes()>> kPainters = {
      {resources::file::kMainScreen, [] { return asJpeg(paintMainScreen()); }},
      {resources::file::kCursor, [] { return asPng(paintCursor()); }},
      {resources::file::kPlayerFront, [] { return asBmp(paintTromml(Facing::Front)); }},
      {resources::file::kPlayerLeft, [] { return asBmp(paintTromml(Facing::Left)); }},
      {resources::file::kPlayerRight, [] { return asBmp(paintTromml(Facing::Right)); }},
      {resources::file::kGround, [] { return asTiff(paintGround()); }},
      {resources::file::kCoin, [] { return asPng(paintCoin(0)); }},
      {resources::file::kCoinSecond, [] { return asBmp(paintCoin(1)); }},
      {resources::file::kGrass, [] { return asPng(paintGrass()); }},
      {resources::file::kGrassRight, [] { return asPng(paintGrassRight()); }},
      {resources::file::kBannerFrame, [] { return asTiff(paintBannerFrame()); }},
      {resources::file::kEat, [] { return asWav(synthEat()); }},
      {resources::file::kFinish, [] { return asWav(synthFinish()); }},
  };
  return kPainters;
}

bool writeOne(const std::string& path, const Bytes& bytes) {
  if (!bytes.empty() && writeFile(path, bytes)) return true;
  std::fprintf(stderr, "artgen: cannot write %s\n", path.c_str());
  return false;
}

}  // namespace

std::vector<std::string> gameFileNames() {
  std::vector<std::string> names;
  for (const resources::DefaultAsset& asset : resources::kDefaultAssets) {
    names.emplace_back(asset.file);
    if (asset.secondFile[0] != '\0') names.emplace_back(asset.secondFile);
  }
  return names;
}

std::vector<std::string> unpaintedFileNames() {
  std::vector<std::string> unpainted;
  for (const std::string& name : gameFileNames()) {
    if (!painters().contains(name)) unpainted.push_back(name);
  }
  return unpainted;
}

std::string resourceList() {
  std::string list = resources::kDefaultAssetsHeader;
  for (const resources::DefaultAsset& asset : resources::kDefaultAssets) {
    if (asset.comment[0] != '\0') list += std::string("\n") + asset.comment;
    list += std::string(asset.kind) + ":" + asset.name + " ./data/" + asset.file;
    if (asset.secondFile[0] != '\0')
      list += std::string(" ./data/") + asset.secondFile + " " + std::to_string(asset.frameMs);
    list += "\n";
  }
  return list;
}

// The pictures and sounds first, the list that names them last: a list in the folder means
// its files are there.
bool writeGameFiles(const std::string& folder) {
  bool allWritten = true;
  for (const std::string& name : gameFileNames()) {
    const auto painter = painters().find(name);
    if (painter == painters().end()) {
      std::fprintf(stderr, "artgen: nothing paints %s\n", name.c_str());
      allWritten = false;
      continue;
    }
    allWritten = writeOne(folder + "/" + name, painter->second()) && allWritten;
  }
  const std::string list = resourceList();
  return writeOne(folder + "/" + kResourceListName, Bytes(list.begin(), list.end())) && allWritten;
}

bool writeSheet(const std::string& path) { return writeOne(path, asPng(paintSheet())); }

}  // namespace tromml::tools::art
