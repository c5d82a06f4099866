// The resource registry: reads the resource list into the registry's `resources` list
// (one entry per resource line, in file order), hands handles out by name with the
// two-frame animation of animated pictures, and frees the pictures when Escape quits.
#include "resources/registry.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <limits>
#include <span>
#include <string>
#include <string_view>

#include "platform/code_page.h"
#include "platform/stderr_report.h"
#include "resources/resource_index.h"

namespace tromml::resources {

namespace {

constexpr const char* kLoadTitle = "INTERNAL ERROR: ressource_handling";
constexpr const char* kSummaryTitle = "Internal error : ressource_handling";

// The words that make a line a resource line, tested as prefixes in this order.
constexpr std::array<std::string_view, 6> kKindWords = {"sprite", "transsprite",     "sound",
                                                        "other",  "transspriteanim", "spriteanim"};

bool startsWith(std::string_view line, std::string_view word) {
  return platform::left(line, static_cast<int>(word.size())) == word;
}

bool isResourceLine(std::string_view line) {
  for (std::string_view word : kKindWords) {
    if (startsWith(line, word)) return true;
  }
  return false;
}

bool isPicture(std::int32_t kind) {
  return kind == kBmpPicture || kind == kJpegPicture || kind == kPngPicture || kind == kTiffPicture;
}

// The kind chosen by the last characters of the (lower-cased) path. Meeting a JPEG, PNG
// or TIFF path registers its decoder before the picture is loaded.
std::int32_t kindOfPath(const std::string& path, platform::Platform& platform) {
  const std::string last3 = platform::right(path, 3);
  const std::string last4 = platform::right(path, 4);
  if (last3 == "bmp") return kBmpPicture;
  if (last3 == "jpg" || last4 == "jpeg") {
    platform.registerJpegDecoder();
    return kJpegPicture;
  }
  if (last3 == "png") {
    platform.registerPngDecoder();
    return kPngPicture;
  }
  if (last4 == "tiff") {
    platform.registerTiffDecoder();
    return kTiffPicture;
  }
  if (last3 == "mp3") return kMp3Sound;
  if (last3 == "wav") return kWavSound;
  return 0;
}

// Loads what one resource line names into a new entry at the end of the registry.
// Returns true when the line's first-frame picture failed to load.
bool loadResourceLine(Registry& registry, platform::Platform& platform, const std::string& line) {
  const std::string head = platform::stringField(line, 1, " ");
  const std::string path = platform::stringField(line, 2, " ");
  const std::string secondFramePath = platform::stringField(line, 3, " ");

  ResourceEntry& entry = registry.resources.add();
  entry.name = platform::stringField(head, 2, ":");
  entry.path = platform::lowerCase(path);
  entry.kind = kindOfPath(entry.path, platform);
  if (startsWith(line, "transsprite")) entry.colourKeyMark = kColourKeyed;

  if (isPicture(entry.kind)) {
    entry.sprite = platform.loadSprite(entry.path);
    if (startsWith(line, "transspriteanim") || startsWith(line, "spriteanim")) {
      entry.secondFrame = platform.loadSprite(secondFramePath);
      platform.setTransparentColour(entry.secondFrame, platform::kMagenta);
      entry.switchInterval = platform::parseNumber(platform::stringField(line, 4, " "));
    }
    if (entry.colourKeyMark == kColourKeyed) platform.setTransparentColour(entry.sprite, platform::kMagenta);
    return entry.sprite.none();
  }
  if (entry.kind == kWavSound) entry.sound = platform.loadSound(entry.path);
  return false;
}

// A list saved in UTF-8 with a byte-order mark: the mark is no part of the first line.
void skipByteOrderMark(platform::Platform& platform, platform::FileHandle file) {
  const std::span<const std::uint8_t> start = platform.peekBytes(file, platform::kUtf8ByteOrderMark.size());
  if (std::string_view(reinterpret_cast<const char*>(start.data()), start.size())
          .starts_with(platform::kUtf8ByteOrderMark)) {
    platform.skipBytes(file, platform::kUtf8ByteOrderMark.size());
  }
}

}  // namespace

int loadResourceList(Registry& registry, platform::Platform& platform, const std::string& fileName) {
  if (platform.fileSize(fileName) <= 0) {
    platform.messageBox(kLoadTitle, "Cannot load ressources from file : " + fileName,
                        platform::MessageIcon::Information);
    return 0;
  }
  const bool tooLarge = platform::refusedForSize(fileName, platform.fileSize(fileName), kMaxResourceListBytes,
                                                 "resource list", "not read");
  const platform::FileHandle file = tooLarge ? platform::FileHandle::kNone : platform.openFileForReading(fileName);
  if (file.none()) {
    platform.messageBox(kLoadTitle, "Cannot read ressource file : " + fileName, platform::MessageIcon::Information);
    return 0;
  }
  loadResourceListFromFile(registry, platform, file);
  platform.closeFile(file);
  return 1;
}

void loadResourceListFromFile(Registry& registry, platform::Platform& platform, platform::FileHandle file) {
  // New entries go after the last one: put the cursor there once; every add keeps it there.
  registry.resources.reset();
  while (registry.resources.next() != nullptr) {
  }

  skipByteOrderMark(platform, file);
  std::int32_t failures = 0;
  while (!platform.endOfFile(file)) {
    // A line in UTF-8 becomes the game's code-page text, so its paths are lower-cased
    // letter by letter (and cross into the file system as UTF-8 again).
    const std::string line = platform::trim(platform::asCodePageText(platform.readLine(file)));
    if (platform::left(line, 2) == "//") continue;
    if (!isResourceLine(line)) continue;
    if (loadResourceLine(registry, platform, line) && failures < std::numeric_limits<std::int32_t>::max()) {
      ++failures;
    }
  }
  rebuildResourceIndex(registry.resourceIndex, registry.resources);

  if (failures > 0) {
    platform.messageBox(kSummaryTitle, platform::numberToText(failures) + " RESSOURCEN konnten nicht geladen werden !",
                        platform::MessageIcon::None);
  }
}

platform::SpriteHandle lookupSprite(Registry& registry, FrameClock& clock, const std::string& name) {
  ResourceEntry* entry = findFirstResource(registry.resourceIndex, registry.resources, name);
  if (entry == nullptr) return platform::SpriteHandle::kNone;
  if (entry->secondFrame.none()) return entry->sprite;

  // Animated: phase 1 shows the first frame, phase 0 the second.
  if (timerFires(clock, entry->lastSwitchTick, entry->switchInterval)) {
    entry->frameIndex = entry->frameIndex >= 1 ? 0 : entry->frameIndex + 1;
  }
  return entry->frameIndex != 0 ? entry->sprite : entry->secondFrame;
}

platform::SpriteHandle lookupStillSprite(Registry& registry, const std::string& name) {
  const ResourceEntry* entry = findFirstResource(registry.resourceIndex, registry.resources, name);
  return entry != nullptr ? entry->sprite : platform::SpriteHandle{};
}

platform::SoundHandle lookupSound(Registry& registry, const std::string& name) {
  const ResourceEntry* entry = findFirstResource(registry.resourceIndex, registry.resources, name);
  return entry != nullptr ? entry->sound : platform::SoundHandle{};
}

void releaseResources(Registry& registry, platform::Platform& platform) {
  registry.resources.reset();
  while (ResourceEntry* entry = registry.resources.next()) {
    if (entry->kind == kWavSound || entry->kind == kMp3Sound) continue;
    platform.freeSprite(entry->sprite);
    registry.resources.remove();
  }
  rebuildResourceIndex(registry.resourceIndex, registry.resources);
}

}  // namespace tromml::resources
