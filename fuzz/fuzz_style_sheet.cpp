// The style sheet: the bytes as an open file through the style reader's two steps. The
// error label a wrong first line brings carries only the file's name, never its contents,
// so it is left out: making it per input would spend the run drawing one fixed text.
#include "fuzz_platform.h"
#include "gui/style_sheet.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tromml;
  platform::Platform& pf = fuzz::fuzzPlatform();
  gui::StyleColours colours{};
  const platform::FileHandle file = pf.openMemoryFile(fuzz::inputBytes(data, size));
  gui::readStyleIdentifyingLine(pf, file);
  gui::readStyleColourLines(pf, file, colours);
  pf.closeFile(file);
  return 0;
}
