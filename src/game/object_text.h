// The text of a level object: owned by its record and released with it, like a string,
// but 11 bytes long so a whole object fits in 32. Levels hold up to millions of objects
// and their loading is bound by the bytes written per object; the texts are short names
// ("coin", "ground"), kept inside the record up to 10 bytes. A longer text lives in a
// string on the heap, which the record points to and owns.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

namespace tromml::game {

class ObjectText {
 public:
  static constexpr std::size_t kInlineCapacity = 10;

  ObjectText() = default;
  explicit ObjectText(std::string_view text) { assign(text); }
  ObjectText(const ObjectText& other) { assign(other.view()); }
  ObjectText(ObjectText&& other) noexcept { takeFrom(other); }
  ObjectText& operator=(const ObjectText& other) {
    if (this != &other) assign(other.view());
    return *this;
  }
  ObjectText& operator=(ObjectText&& other) noexcept {
    if (this != &other) {
      release();
      takeFrom(other);
    }
    return *this;
  }
  ~ObjectText() { release(); }

  void assign(std::string_view text) {
    release();
    if (text.size() <= kInlineCapacity) {
      if (!text.empty()) std::memcpy(bytes_, text.data(), text.size());
      bytes_[kTag] = static_cast<std::uint8_t>(text.size());
    } else {
      storePointer(new std::string(text));
      bytes_[kTag] = kOnHeap;
    }
  }
  // The same for a text whose bytes are followed by at least kInlineCapacity more
  // readable bytes (the level loader's read buffer): a short text is then copied as one
  // fixed-size block, and the bytes after it are ignored.
  void assignFollowedByMore(std::string_view text) {
    if (text.size() > kInlineCapacity) {
      assign(text);
      return;
    }
    release();
    std::memcpy(bytes_, text.data(), kInlineCapacity);
    bytes_[kTag] = static_cast<std::uint8_t>(text.size());
  }
  ObjectText& operator=(std::string_view text) {
    assign(text);
    return *this;
  }

  std::string_view view() const {
    if (onHeap()) return *loadPointer();
    return {reinterpret_cast<const char*>(bytes_), bytes_[kTag]};
  }
  std::string str() const { return std::string(view()); }
  std::size_t size() const { return view().size(); }
  bool empty() const { return size() == 0; }

  friend bool operator==(const ObjectText& a, const ObjectText& b) { return a.view() == b.view(); }
  friend bool operator==(const ObjectText& a, std::string_view b) { return a.view() == b; }

 private:
  static constexpr std::size_t kTag = kInlineCapacity;  // the inline length, or kOnHeap
  static constexpr std::uint8_t kOnHeap = 0xFF;

  bool onHeap() const { return bytes_[kTag] == kOnHeap; }
  // The pointer is kept in the first bytes, which need not be aligned for one.
  std::string* loadPointer() const {
    std::string* pointer = nullptr;
    std::memcpy(&pointer, bytes_, sizeof pointer);
    return pointer;
  }
  void storePointer(std::string* pointer) { std::memcpy(bytes_, &pointer, sizeof pointer); }

  void release() {
    if (onHeap()) delete loadPointer();
    bytes_[kTag] = 0;
  }
  void takeFrom(ObjectText& other) {
    std::memcpy(bytes_, other.bytes_, sizeof bytes_);
    other.bytes_[kTag] = 0;
  }

  std::uint8_t bytes_[kInlineCapacity + 1] = {};
};

static_assert(sizeof(ObjectText) == ObjectText::kInlineCapacity + 1);
static_assert(sizeof(std::string*) <= ObjectText::kInlineCapacity);

}  // namespace tromml::game
