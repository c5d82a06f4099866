#include "tools/level_binary.h"

#include <array>
#include <string_view>

#include "platform/little_endian.h"

namespace tromml::tools {

namespace {

void putInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  platform::appendLe32(out, static_cast<std::uint32_t>(value));
}

std::string_view kindName(std::int32_t kind) {
  for (const MapKind& known : kMapKinds) {
    if (kind == known.kind) return known.name;
  }
  return "";
}

// A bounded reader with the game's rules: zeros past the end.
class ByteReader {
 public:
  explicit ByteReader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  bool atEnd() const { return pos_ >= bytes_.size(); }
  std::uint8_t byte() { return atEnd() ? 0 : bytes_[pos_++]; }
  std::int32_t int32() {
    std::array<std::uint8_t, 4> word{};
    for (std::uint8_t& b : word) b = byte();
    return static_cast<std::int32_t>(platform::readLe32(word, 0));
  }
  // Skips a text and its end: a zero byte, LF, CR or CR LF.
  void skipText() {
    while (!atEnd()) {
      const std::uint8_t c = byte();
      if (c == 0 || c == '\n') return;
      if (c == '\r') {
        if (!atEnd() && bytes_[pos_] == '\n') ++pos_;
        return;
      }
    }
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t pos_ = 0;
};

}  // namespace

std::vector<std::uint8_t> encodeLevel(const std::vector<MapObject>& objects) {
  std::vector<std::uint8_t> out;
  for (int i = 0; i < 5; ++i) putInt32(out, 0);  // headerReal (0.0f) and headerNumber1..4
  putInt32(out, 0);                              // valueCount
  putInt32(out, static_cast<std::int32_t>(objects.size()));
  putInt32(out, 0);  // headerNumber5
  std::int32_t number = 0;
  for (const MapObject& object : objects) {
    putInt32(out, ++number);
    const std::string_view text = kindName(object.kind);
    out.insert(out.end(), text.begin(), text.end());
    out.push_back(0);
    putInt32(out, object.x);
    putInt32(out, object.y);
    putInt32(out, object.kind);
    out.push_back(0);
    putInt32(out, object.screen);
  }
  return out;
}

std::vector<MapObject> decodeLevel(std::span<const std::uint8_t> bytes) {
  ByteReader reader(bytes);
  for (int i = 0; i < 5; ++i) reader.int32();
  const std::int32_t valueCount = reader.int32();
  const std::int32_t objectCount = reader.int32();
  reader.int32();
  for (std::int32_t i = 0; i < valueCount && !reader.atEnd(); ++i) reader.int32();
  std::vector<MapObject> objects;
  for (std::int32_t i = 0; i < objectCount && !reader.atEnd(); ++i) {
    MapObject object;
    reader.int32();
    reader.skipText();
    object.x = reader.int32();
    object.y = reader.int32();
    object.kind = reader.int32();
    reader.byte();
    object.screen = reader.int32();
    objects.push_back(object);
  }
  return objects;
}

}  // namespace tromml::tools
