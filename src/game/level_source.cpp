#include "game/level_source.h"

#include <algorithm>
#include <utility>

#include "game/level_layout.h"

namespace tromml::game {

namespace {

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

void readLevelSource(std::vector<std::uint8_t> bytes, LevelSource& source, std::vector<SourcedObject>& objects) {
  source = LevelSource{};
  source.bytes = std::move(bytes);
  LevelBytesReader reader(source.bytes);
  LevelHeader& header = source.header;
  readLevelHeader(reader, header);

  for (std::int32_t i = 0; i < header.valueCount && !reader.atEnd(); ++i) source.values.push_back(reader.int32());
  source.valuesWhole =
      !reader.pastEnd() && source.values.size() == static_cast<std::size_t>(std::max(header.valueCount, 0));
  source.valuesEnd = std::min(reader.position(), source.bytes.size());

  // Room for every record the bytes can hold, made once: growing a vector of a million
  // objects would hold its old and new storage at the same time. Pages never written to
  // cost no memory. The last record may be cut short, hence the one more.
  const std::size_t recordsHeld = (source.bytes.size() - source.valuesEnd) / kSmallestRecord + 1;
  objects.reserve(objects.size() + std::min(static_cast<std::size_t>(std::max(header.objectCount, 0)), recordsHeld));
  std::int32_t coins = 0;
  for (std::int32_t i = 0; i < header.objectCount && !reader.atEnd(); ++i) {
    const std::size_t start = reader.position();
    SourcedObject& sourced = objects.emplace_back();
    LevelObject& object = sourced.object;
    readLevelRecord(reader, object);
    if (isCoin(object.kind)) ++coins;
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
  std::size_t size = kLevelHeaderSize + bytes.size();
  for (const SourcedObject& sourced : objects) {
    if (sourced.size == 0) size += kSmallestRecord + sourced.object.objectText.size();  // encoded here
  }
  out.reserve(size);

  // The header as it was, zeros where the file was shorter.
  out.assign(bytes.begin(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kLevelHeaderSize)));
  out.resize(kLevelHeaderSize, 0);
  // The object count changes only with the number of objects: a count beyond the records
  // a file holds reads the same records.
  if (objects.size() != source.loadedObjects)
    patchLevelInt32(out, kObjectCountAt, static_cast<std::int32_t>(objects.size()));

  // The values as they were; when the file ended inside them, records written after them
  // would be read as values, so then they are written whole and counted as they were read.
  if (source.valuesWhole || objects.empty()) {
    out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(std::min(bytes.size(), kLevelHeaderSize)),
               bytes.begin() + static_cast<std::ptrdiff_t>(source.valuesEnd));
  } else {
    patchLevelInt32(out, kValueCountAt, static_cast<std::int32_t>(source.values.size()));
    for (const std::int32_t value : source.values) appendLevelInt32(out, value);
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
      appendLevelRecord(out, sourced.object);
    }
  }
  // Whatever followed the last record stays after the records.
  if (keepTail) out.insert(out.end(), bytes.begin() + static_cast<std::ptrdiff_t>(source.recordsEnd), bytes.end());
  return out;
}

}  // namespace tromml::game
