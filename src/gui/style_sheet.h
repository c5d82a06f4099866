// The style sheet: the five colours every widget is drawn in. Read once at start-up.
#pragma once

#include <cstdint>
#include <string>

#include "gui/widget.h"
#include "platform/platform.h"

namespace tromml::gui {

// A style sheet is a few lines; a larger file than this is not read (a line on stderr,
// and the error label as for a file that cannot be opened).
inline constexpr std::int64_t kMaxStyleSheetBytes = std::int64_t{16} << 20;

void loadStyleSheet(Toolkit& toolkit, platform::Platform& platform, const std::string& path);
// The same from a file already open (which stays open); `path` only names it in messages.
// loadStyleSheet reads through this.
void loadStyleSheetFromFile(Toolkit& toolkit, platform::Platform& platform, platform::FileHandle file,
                            const std::string& path);

// The two steps of reading an open file, without the error label (whose text holds only
// the file's name): line 1 checked, then every further line tried as a colour line.
bool readStyleIdentifyingLine(platform::Platform& platform, platform::FileHandle file);
void readStyleColourLines(platform::Platform& platform, platform::FileHandle file, StyleColours& colours);

}  // namespace tromml::gui
