// One entry of the resource registry: a name bound to a picture or a sound.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

namespace tromml::resources {

// Kind codes, chosen from the ending of the path.
inline constexpr std::int32_t kBmpPicture = 4081;
inline constexpr std::int32_t kJpegPicture = 4082;
inline constexpr std::int32_t kPngPicture = 4083;
inline constexpr std::int32_t kTiffPicture = 4084;
inline constexpr std::int32_t kWavSound = 4085;
inline constexpr std::int32_t kMp3Sound = 4086;
inline constexpr std::int32_t kColourKeyed = 4087;

struct ResourceEntry {
  std::string name;
  std::string path;
  platform::SpriteHandle sprite;       // the picture (its first frame), 0 when none was loaded
  platform::SpriteHandle secondFrame;  // the second animation frame, 0 when none
  platform::SoundHandle sound;         // the sound, 0 when none was loaded
  std::int32_t frameIndex = 0;
  std::int32_t kind = 0;
  std::int32_t colourKeyMark = 0;
  std::int32_t lastSwitchTick = 0;
  std::int32_t switchInterval = 0;
};

}  // namespace tromml::resources
