// artgen: paints the default game's pictures and synthesises its sounds, and writes
// them into the game's data folder (the build runs it into the runtime folder).
//   artgen <data-folder>        writes every picture and sound of the asset table, then
//                               ressources.txt, the resource list that names them
//   artgen --sheet <file.png>   writes a contact sheet of all pictures instead
//   artgen --icon <file.png> [<size>]  writes the game's icon instead, 64 x 64 pixels
//                               (the desktop's) or size x size (32 to 1024)
// Exits with 1 when any file cannot be written (so the build fails), 2 on wrong arguments.
#include <charconv>
#include <cstdio>
#include <string>
#include <vector>

#include "art_files.h"
#include "art_icon.h"

int main(int argc, char** argv) {
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 2 && arguments[0] == "--sheet") {
    return tromml::tools::art::writeSheet(arguments[1]) ? 0 : 1;
  }
  if ((arguments.size() == 2 || arguments.size() == 3) && arguments[0] == "--icon") {
    int size = tromml::tools::art::kIconSize;
    if (arguments.size() == 3) {
      const auto [end, failed] = std::from_chars(arguments[2].data(), arguments[2].data() + arguments[2].size(), size);
      if (failed != std::errc() || end != arguments[2].data() + arguments[2].size() ||
          size < tromml::tools::art::kMinIconSize || size > tromml::tools::art::kMaxIconSize) {
        std::fprintf(stderr, "artgen: the icon's size must be a number from %d to %d\n",
                     tromml::tools::art::kMinIconSize, tromml::tools::art::kMaxIconSize);
        return 2;
      }
    }
    return tromml::tools::art::writeIcon(arguments[1], size) ? 0 : 1;
  }
  if (arguments.size() == 1 && !arguments[0].empty() && arguments[0][0] != '-') {
    return tromml::tools::art::writeGameFiles(arguments[0]) ? 0 : 1;
  }
  std::fprintf(stderr, "usage: artgen <data-folder> | artgen --sheet <file.png> | artgen --icon <file.png> [<size>]\n");
  return 2;
}
