// Fonts by face name and texts rendered into coverage masks. Face names are resolved
// to font files by the font lookup (font_lookup.h) and opened with SDL_ttf;
// sizes are desktop points at 96 dots per inch. Rendered texts are kept in a small cache
// because the heads-up display draws the same few texts every frame.
// Called by the Platform facade (loadFont, freeFont, drawText and shutdown).
#include "platform/fonts.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <limits>
#include <map>
#include <unordered_map>
#include <utility>

#include "platform/code_page.h"
#include "platform/font_lookup.h"
#include "platform/image.h"

namespace tromml::platform {

namespace {

// The default font: bold Liberation Sans whose glyphs fit rows of 16 pixels.
constexpr const char* kDefaultFace = "Liberation Sans:bold";
constexpr int kDefaultPixelSize = 13;

constexpr unsigned kDesktopDpi = 96;
constexpr int kMaxPoints = 1000;

constexpr std::size_t kCacheEntries = 256;
constexpr std::size_t kCacheBytes = 8u << 20;

}  // namespace

struct FontStore::State {
  bool ttfStarted = false;
  FontLookup lookup;
  bool lookupReady = false;
  TTF_Font* defaultFont = nullptr;
  std::unordered_map<FontHandle, TTF_Font*> fonts;
  std::int32_t next = 1;
  std::map<std::pair<FontHandle, std::string>, std::shared_ptr<const TextImage>> cache;
  std::size_t cacheBytes = 0;

  TTF_Font* open(const std::string& face, int size, unsigned dpi) const {
    FontFile file;
    if (!lookup.find(face, file)) return nullptr;
    return TTF_OpenFontIndexDPI(file.path.c_str(), size, file.index, dpi, dpi);
  }

  TTF_Font* fontFor(FontHandle handle) {
    const auto found = fonts.find(handle);
    if (found != fonts.end()) return found->second;
    if (defaultFont == nullptr) defaultFont = open(kDefaultFace, kDefaultPixelSize, 72);
    return defaultFont;
  }

  void forgetTexts() {
    cache.clear();
    cacheBytes = 0;
  }

  void closeAll() {
    for (auto& [handle, font] : fonts) TTF_CloseFont(font);
    fonts.clear();
    if (defaultFont != nullptr) TTF_CloseFont(defaultFont);
    defaultFont = nullptr;
    forgetTexts();
  }
};

namespace {

// The game's text is in its code page; the font is asked for the characters in UTF-8, so
// the euro sign, the dashes and the quotes of 0x80-0x9F get their glyphs.
std::shared_ptr<const TextImage> renderText(TTF_Font* font, const std::string& text) {
  auto image = std::make_shared<TextImage>();
  const std::string utf8 = codePageToUtf8(text);
  int width = 0;
  int height = 0;
  if (font == nullptr || utf8.empty() || TTF_SizeUTF8(font, utf8.c_str(), &width, &height) != 0 ||
      !imageSizeAllowed(width, height)) {
    return image;
  }
  SDL_Surface* rendered = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
  if (rendered == nullptr) return image;
  SDL_Surface* argb = SDL_ConvertSurfaceFormat(rendered, SDL_PIXELFORMAT_ARGB8888, 0);
  SDL_FreeSurface(rendered);
  if (argb == nullptr) return image;
  if (SDL_LockSurface(argb) == 0) {
    image->width = argb->w;
    image->height = argb->h;
    image->coverage.resize(static_cast<std::size_t>(argb->w) * static_cast<std::size_t>(argb->h));
    for (int y = 0; y < argb->h; ++y) {
      const auto* row = reinterpret_cast<const std::uint8_t*>(argb->pixels) + static_cast<std::size_t>(y) * argb->pitch;
      for (int x = 0; x < argb->w; ++x) {
        std::uint32_t pixel = 0;
        SDL_memcpy(&pixel, row + static_cast<std::size_t>(x) * 4, 4);
        image->coverage[static_cast<std::size_t>(y) * argb->w + x] = static_cast<std::uint8_t>(pixel >> 24);
      }
    }
    SDL_UnlockSurface(argb);
  }
  SDL_FreeSurface(argb);
  return image;
}

}  // namespace

FontStore::FontStore() : state_(std::make_unique<State>()) {}

FontStore::~FontStore() {
  state_->closeAll();
  if (state_->ttfStarted) TTF_Quit();
}

bool FontStore::init() {
  if (!state_->ttfStarted) state_->ttfStarted = TTF_Init() == 0;
  if (!state_->lookupReady) state_->lookupReady = state_->lookup.init();
  return state_->ttfStarted && state_->lookupReady;
}

FontHandle FontStore::loadFont(const std::string& face, int points) {
  if (points <= 0 || points > kMaxPoints || !init()) return FontHandle::kNone;
  if (state_->next == std::numeric_limits<std::int32_t>::max()) return FontHandle::kNone;
  TTF_Font* font = state_->open(face, points, kDesktopDpi);
  if (font == nullptr) return FontHandle::kNone;
  const FontHandle handle{state_->next++};
  state_->fonts.emplace(handle, font);
  return handle;
}

void FontStore::freeFont(FontHandle font) {
  const auto found = state_->fonts.find(font);
  if (found == state_->fonts.end()) return;
  TTF_CloseFont(found->second);
  state_->fonts.erase(found);
  auto& cache = state_->cache;
  auto first = cache.lower_bound({font, std::string()});
  auto last = first;
  while (last != cache.end() && last->first.first == font) {
    state_->cacheBytes -= last->second->coverage.size() + last->first.second.size();
    ++last;
  }
  cache.erase(first, last);
}

void FontStore::clear() { state_->closeAll(); }

std::shared_ptr<const TextImage> FontStore::render(FontHandle font, const std::string& text) {
  if (text.empty() || !init()) return std::make_shared<TextImage>();
  // A freed or unknown handle means the default font, cached under none.
  const FontHandle used = state_->fonts.count(font) != 0 ? font : FontHandle::kNone;
  auto key = std::make_pair(used, text);
  const auto cached = state_->cache.find(key);
  if (cached != state_->cache.end()) return cached->second;

  auto image = renderText(state_->fontFor(used), text);
  const std::size_t bytes = image->coverage.size() + text.size();
  if (state_->cache.size() >= kCacheEntries || state_->cacheBytes + bytes > kCacheBytes) state_->forgetTexts();
  if (bytes <= kCacheBytes) {
    state_->cacheBytes += bytes;
    state_->cache.emplace(std::move(key), image);
  }
  return image;
}

}  // namespace tromml::platform
