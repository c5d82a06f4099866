#include "game/level_source.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <utility>

#include "platform/little_endian.h"

namespace tromml::game {

namespace {

constexpr std::size_t kHeaderSize = 32;
constexpr std::size_t kValueCountAt = 20;
constexpr std::size_t kObjectCountAt = 24;

// Reads the bytes as the game's files do: zeros past the end.
class Reader {
 public:
  explicit Reader(std::span<const std::uint8_t> bytes) : bytes_(bytes) {}

  std::size_t position() const { return position_; }
  bool atEnd() const { return position_ >= bytes_.size(); }
  bool pastEnd() const { return position_ > bytes_.size(); }
  std::uint8_t byte() {
    const std::uint8_t value = position_ < bytes_.size() ? bytes_[position_] : 0;
    ++position_;
    return value;
  }
  std::int32_t int32() {
    std::array<std::uint8_t, 4> word{};
    for (std::uint8_t& b : word) b = byte();
    return static_cast<std::int32_t>(platform::readLe32(word, 0));
  }
  float real() {
    const auto bits = static_cast<std::uint32_t>(int32());
    float value = 0.0f;
    std::memcpy(&value, &bits, sizeof value);  // the web's C++ library has no std::bit_cast
    return value;
  }
  // The text up to a zero byte, LF, CR or CR LF, which is consumed; at the end what is left.
  std::string_view text() {
    const std::size_t start = std::min(position_, bytes_.size());
    std::size_t end = start;
    while (end < bytes_.size() && bytes_[end] != 0 && bytes_[end] != '\n' && bytes_[end] != '\r') ++end;
    const std::string_view found(reinterpret_cast<const char*>(bytes_.data()) + start, end - start);
    position_ = end;
    if (end < bytes_.size()) {
      const bool carriageReturn = bytes_[end] == '\r';
      ++position_;
      if (carriageReturn && position_ < bytes_.size() && bytes_[position_] == '\n') ++position_;
    }
    return found;
  }

 private:
  std::span<const std::uint8_t> bytes_;
  std::size_t position_ = 0;
};

void putInt32(std::vector<std::uint8_t>& out, std::int32_t value) {
  platform::appendLe32(out, static_cast<std::uint32_t>(value));
}

void patchInt32(std::vector<std::uint8_t>& out, std::size_t at, std::int32_t value) {
  const auto bytes = platform::le32Bytes(static_cast<std::uint32_t>(value));
  std::copy(bytes.begin(), bytes.end(), out.begin() + static_cast<std::ptrdiff_t>(at));
}

void encodeRecord(std::vector<std::uint8_t>& out, const LevelObject& object) {
  putInt32(out, object.objectNumber);
  const std::string_view text = object.objectText.view();
  out.insert(out.end(), text.begin(), text.end());
  out.push_back(0);
  putInt32(out, object.x);
  putInt32(out, object.y);
  putInt32(out, object.kind);
  out.push_back(object.objectByte);
  putInt32(out, object.screen);
}

// Number, text end, x, y, kind, the byte and the screen.
constexpr std::size_t kLargestRecordBesidesText = 4 + 1 + 17;
// A record with an empty text: the least a record takes in a file (the last one may be
// cut short, hence the one more the reserve allows).
constexpr std::size_t kSmallestRecord = kLargestRecordBesidesText;

// True when the objects are the file's records, all of them, in their order.
bool holdsTheFileAsItWas(const LevelSource& source, std::span<const SourcedObject> objects) {
  if (objects.size() != source.loadedObjects) return false;
  std::size_t next = 0;
  for (const SourcedObject& sourced : objects) {
    if (sourced.size == 0 || sourced.offset < next) return false;
    next = std::size_t{sourced.offset} + sourced.size;
  }
  return true;
}

}  // namespace

std::string_view kindText(std::int32_t kind) {
  for (const KnownKind& known : kKnownKinds) {
    if (known.kind == kind) return known.text;
  }
  return "";
}

void readLevelSource(std::vector<std::uint8_t> bytes, LevelSource& source, std::vector<SourcedObject>& objects) {
  source = LevelSource{};
  source.bytes = std::move(bytes);
  Reader reader(source.bytes);
  LevelHeader& header = source.header;
  header.headerReal = reader.real();
  header.headerNumber1 = reader.int32();
  header.headerNumber2 = reader.int32();
  header.headerNumber3 = reader.int32();
  header.headerNumber4 = reader.int32();
  header.valueCount = reader.int32();
  header.objectCount = reader.int32();
  header.headerNumber5 = reader.int32();

  for (std::int32_t i = 0; i < header.valueCount && !reader.atEnd(); ++i) source.values.push_back(reader.int32());
  source.valuesWhole =
      !reader.pastEnd() && source.values.size() == static_cast<std::size_t>(std::max(header.valueCount, 0));
  source.valuesEnd = std::min(reader.position(), source.bytes.size());

  // Room for every record the bytes can hold, made once: growing a vector of a million
  // objects would hold its old and new storage at the same time. Pages never written to
  // cost no memory.
  const std::size_t recordsHeld = (source.bytes.size() - source.valuesEnd) / kSmallestRecord + 1;
  objects.reserve(objects.size() + std::min(static_cast<std::size_t>(std::max(header.objectCount, 0)), recordsHeld));
  std::int32_t coins = 0;
  for (std::int32_t i = 0; i < header.objectCount && !reader.atEnd(); ++i) {
    const std::size_t start = reader.position();
    SourcedObject& sourced = objects.emplace_back();
    LevelObject& object = sourced.object;
    object.objectNumber = reader.int32();
    object.objectText.assign(reader.text());
    object.x = reader.int32();
    object.y = reader.int32();
    object.kind = reader.int32();
    object.objectByte = reader.byte();
    object.screen = reader.int32();
    if (object.kind == kCoin) ++coins;
    source.lastRecordShort = reader.pastEnd();
    const std::size_t end = std::min(reader.position(), source.bytes.size());
    sourced.offset = static_cast<std::uint32_t>(start);
    sourced.size = static_cast<std::uint32_t>(end - start);
    ++source.loadedObjects;
  }
  source.recordsEnd = std::max(source.valuesEnd, std::min(reader.position(), source.bytes.size()));
  header.totalCoins = coins;
}

std::vector<std::uint8_t> writeLevelSource(const LevelSource& source, std::span<const SourcedObject> objects) {
  const std::span<const std::uint8_t> bytes = source.bytes;
  if (holdsTheFileAsItWas(source, objects)) return source.bytes;
  std::vector<std::uint8_t> out;
  std::size_t size = kHeaderSize + bytes.size();
  for (const SourcedObject& sourced : objects) {
    if (sourced.size == 0) size += kLargestRecordBesidesText + sourced.object.objectText.size();
  }
  out.reserve(size);

  // The header as it was, zeros where the file was shorter.
  out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kHeaderSize)));
  out.resize(kHeaderSize, 0);
  // The object count changes only with the number of objects: a count beyond the records
  // a file holds reads the same records.
  if (objects.size() != source.loadedObjects)
    patchInt32(out, kObjectCountAt, static_cast<std::int32_t>(objects.size()));

  // The values as they were; when the file ended inside them, records written after them
  // would be read as values, so then they are written whole and counted as they were read.
  if (source.valuesWhole || objects.empty()) {
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kHeaderSize)),
               bytes.begin() + static_cast<std::ptrdiff_t>(source.valuesEnd));
  } else {
    patchInt32(out, kValueCountAt, static_cast<std::int32_t>(source.values.size()));
    for (const std::int32_t value : source.values) putInt32(out, value);
  }

  const bool keepTail = source.recordsEnd < bytes.size();
  for (std::size_t i = 0; i < objects.size(); ++i) {
    const SourcedObject& sourced = objects[i];
    // A record the file ended inside reads the same only as the very last bytes.
    const bool shortRecord =
        source.lastRecordShort && sourced.size > 0 && sourced.offset + sourced.size == bytes.size();
    const bool lastWritten = i + 1 == objects.size() && !keepTail;
    if (sourced.size > 0 && (!shortRecord || lastWritten)) {
      const auto first = bytes.begin() + static_cast<std::ptrdiff_t>(sourced.offset);
      out.insert(out.end(), first, first + static_cast<std::ptrdiff_t>(sourced.size));
    } else {
      encodeRecord(out, sourced.object);
    }
  }
  // Whatever followed the last record stays after the records.
  if (keepTail) out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(source.recordsEnd), bytes.end());
  return out;
}

}  // namespace tromml::game
