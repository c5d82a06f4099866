// The style sheet: the bytes as an open file through the style reader. The error label it
// makes for a wrong first line carries only the file's name, never its contents, so it is
// removed again undrawn.
#include "fuzz_platform.h"
#include "gui/style_sheet.h"
#include "gui/widgets.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  static GameState state;
  state.styleColours = {};
  const platform::FileHandle file = pf.openMemoryFile(fuzz::inputBytes(data, size));
  gui::loadStyleSheetFromFile(state, pf, file, "gui.style");
  pf.closeFile(file);
  gui::removeWidget(state, pf, "error_frame");
  return 0;
}
