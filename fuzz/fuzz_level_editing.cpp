// Level files as the editor opens and saves them: the bytes opened for editing must save
// back unchanged; after an erase and a placement, the saved file must read back as the
// objects the editor holds; and undoing both must give the first bytes again.
#include <cstdlib>

#include "editor/editor_level.h"
#include "fuzz_platform.h"
#include "game/level_source.h"

namespace {

bool sameObjects(const std::vector<tromml::game::SourcedObject>& a, const std::vector<tromml::game::SourcedObject>& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    const tromml::game::LevelObject& x = a[i].object;
    const tromml::game::LevelObject& y = b[i].object;
    if (x.objectNumber != y.objectNumber || !(x.objectText == y.objectText) || x.x != y.x || x.y != y.y ||
        x.kind != y.kind || x.objectByte != y.objectByte || x.screen != y.screen) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  const std::vector<std::uint8_t> bytes(data, data + size);
  editor::EditorLevel level;
  level.open(bytes);
  if (level.fileBytes() != bytes) std::abort();

  if (!level.objects().empty()) {
    const game::LevelObject& first = level.objects().front().object;
    level.eraseAt({first.screen, 0, 0}, first.x, first.y);
  }
  level.place({0, 5, 5}, game::kCoin);
  game::LevelSource reread;
  std::vector<game::SourcedObject> objects;
  game::readLevelSource(level.fileBytes(), reread, objects);
  if (!sameObjects(objects, level.objects())) std::abort();

  while (level.undo()) {
  }
  if (level.fileBytes() != bytes) std::abort();
  return 0;
}
