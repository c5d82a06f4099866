/*
 * Carries out the game's requests for screen, sprites, text, input and sound by joining a Device
 * with sprite, font and file stores and a Compositor. Drawing aimed at the back buffer gathers in
 * the compositor until flipBuffers composes and presents it, while drawing aimed at a sprite
 * changes that sprite's image at once. The drawing calls share drawing_, which startDrawing sets
 * up and stopDrawing resets. Key and mouse questions answer from the state left by the last
 * examineKeyboard or examineMouse. Loaded pictures and sounds are each charged against a budget
 * and given back when freed.
 */
#include "platform/platform.h"

#include <algorithm>
#include <memory>
#include <string>
#include <utility>

#include "platform/canvas.h"
#include "platform/code_page.h"
#include "platform/compression.h"
#include "platform/stderr_report.h"
#include "platform/wave.h"

namespace tromml::platform {

namespace {
// Pictures and sounds larger than this are not read at all.
// The largest picture allowed, stored plain at 32 bits, takes 64 MB; no picture file of
// ours comes near this.
constexpr std::size_t kMaxPictureFileBytes = 96u << 20;
// Limits one file as stored, 268,435,456 bytes; loadSound separately holds the mixed size of all
// loaded sounds against kLoadedSoundByteBudget.
constexpr std::size_t kMaxSoundFileBytes = 256u << 20;
// Mouse events taken per examineMouse.
constexpr int kMouseEventsPerSample = 24;
}  // namespace

Platform::Platform(Device& device) : device_(device), compositor_(kScreenWidth, kScreenHeight) {}

// Does not run shutdownPlatform, so a caller that wants the sounds freed and the device shut down
// calls that first.
Platform::~Platform() = default;

// --- services -------------------------------------------------------------------------

void Platform::initBaseServices() {
  fonts_.init();
  drawing_ = DrawingState{};
}

bool Platform::initSprites() { return device_.initVideo(); }
bool Platform::initKeyboard() { return device_.initKeyboard(); }
bool Platform::initMouse() { return device_.initMouse(); }
bool Platform::initSound() { return device_.initSound(); }

// Empties each store together with its running total, so the budgets start from zero if the
// services are used again. The device goes last because the sounds are still being freed through
// it.
void Platform::shutdownPlatform() {
  // Each sound is freed once here, whatever its load count says.
  for (const auto& [handle, sound] : sounds_) device_.freeSound(handle);
  sounds_.clear();
  soundsByPath_.clear();
  loadedSoundBytes_ = 0;
  preferences_.closePreferences();
  std::fill(std::begin(mouseButtons_), std::end(mouseButtons_), false);
  fonts_.clear();
  files_.closeAll();
  sprites_.clear();
  loadedPictures_.clear();
  loadedPicturePixels_ = 0;
  drawing_ = DrawingState{};
  screenOpen_ = false;
  compositor_.forgetComposed();
  std::fill(std::begin(keys_), std::end(keys_), false);
  std::fill(std::begin(keyMarks_), std::end(keyMarks_), false);
  device_.shutdown();
}

// --- screen -------------------------------------------------------------------------

bool Platform::openScreen(int width, int height, int /*depth*/, const std::string& title) {
  compositor_.forgetComposed();
  screenOpen_ = device_.openScreen(width, height, title);
  return screenOpen_;
}

void Platform::clearScreen(Colour colour) { compositor_.clear(pixelFromColour(colour)); }

// Ends a frame in one of three ways: dropped when no screen is open, shown again when nothing
// changed, or composed and presented. shownAgain_ is cleared first, so it speaks only for the
// latest flip.
void Platform::flipBuffers(int /*mode*/) {
  shownAgain_ = false;
  if (!screenOpen_) {
    compositor_.compose(FrameBuffer{});  // nothing to show: forget the frame's drawing
    return;
  }
  // The device is asked to repeat its picture only when the new frame equals the composed one; if
  // it declines, the frame takes the full path below.
  if (compositor_.sameAsComposed() && device_.showAgain()) {
    compositor_.dropFrame();
    shownAgain_ = true;
    return;
  }
  compositor_.compose(device_.backBuffer());
  // The changed areas are known only after compose, and the device must hear of them before
  // present.
  device_.changedBeforePresent(compositor_.changedAreas());
  device_.present();
}

// --- sprites ------------------------------------------------------------------------

SpriteHandle Platform::createSprite(int width, int height) { return sprites_.create(width, height); }

// Gives kNone for an unreadable file, an undecodable picture, a spent budget or a failed adopt,
// and none of these changes the budget.
SpriteHandle Platform::loadSprite(const std::string& path) {
  const auto bytes = readWholeFile(path, kMaxPictureFileBytes);
  if (!bytes) return SpriteHandle::kNone;
  auto image = decodeImage(*bytes, decoders_);
  if (!image) return SpriteHandle::kNone;
  // Each picture is checked against the budget once it is decoded, so at most one picture
  // beyond the budget is ever held, and only until it is dropped here.
  const std::int64_t pixels = std::int64_t{image->width} * image->height;
  // Compares with what is left of the budget. As only pictures that fit are added, the remainder
  // never goes negative, and a picture that fills it exactly is accepted.
  if (pixels > kLoadedPicturePixelBudget - loadedPicturePixels_) {
    reportRefused(path + ": picture not loaded, the pictures together would pass the budget of " +
                  std::to_string(kLoadedPicturePixelBudget / 1'000'000) + " million pixels");
    return SpriteHandle::kNone;
  }
  const SpriteHandle sprite = sprites_.adopt(std::move(*image));
  if (!sprite.none()) {
    loadedPicturePixels_ += pixels;
    // loadedPicturePixels_ is the sum of the values in this map. Sprites from createSprite and
    // copySprite are not entered, so they cost no budget.
    loadedPictures_[sprite] = pixels;
  }
  return sprite;
}

SpriteHandle Platform::copySprite(SpriteHandle sprite) { return sprites_.copy(sprite); }

void Platform::freeSprite(SpriteHandle sprite) {
  // Drawing stays active but falls back to the default target, so later drawing calls do not go on
  // using a freed handle.
  if (drawing_.active && drawing_.target == DrawTarget{sprite}) drawing_.target = DrawTarget{};
  // Only sprites that loadSprite entered are found here; freeing the same handle twice gives its
  // pixels back once.
  if (const auto loaded = loadedPictures_.find(sprite); loaded != loadedPictures_.end()) {
    loadedPicturePixels_ -= loaded->second;
    loadedPictures_.erase(loaded);
  }
  sprites_.free(sprite);
}

bool Platform::isSprite(SpriteHandle sprite) const { return sprites_.find(sprite) != nullptr; }

int Platform::spriteWidth(SpriteHandle sprite) const {
  const Sprite* s = sprites_.find(sprite);
  return s ? s->width() : 0;
}

int Platform::spriteHeight(SpriteHandle sprite) const {
  const Sprite* s = sprites_.find(sprite);
  return s ? s->height() : 0;
}

void Platform::setTransparentColour(SpriteHandle sprite, Colour colour) {
  if (Sprite* s = sprites_.find(sprite)) s->setKey(pixelFromColour(colour));
}

// The three display calls go straight to the compositor whatever startDrawing has set, and an
// unknown handle draws nothing.
void Platform::displaySprite(SpriteHandle sprite, int x, int y) {
  if (const Sprite* s = sprites_.find(sprite)) compositor_.blit(*s, x, y);
}

void Platform::displayTransparentSprite(SpriteHandle sprite, int x, int y) {
  if (const Sprite* s = sprites_.find(sprite)) compositor_.blitKeyed(*s, x, y);
}

void Platform::displayBlendedSprite(SpriteHandle sprite, int x, int y, std::uint8_t alpha) {
  if (const Sprite* s = sprites_.find(sprite)) compositor_.blendKeyed(*s, x, y, alpha);
}

bool Platform::spritePixelCollision(SpriteHandle first, int firstX, int firstY, SpriteHandle second, int secondX,
                                    int secondY) const {
  const Sprite* a = sprites_.find(first);
  const Sprite* b = sprites_.find(second);
  if (!a || !b) return false;
  return pixelCollision(*a, firstX, firstY, *b, secondX, secondY);
}

Colour Platform::spritePixel(SpriteHandle sprite, int x, int y) const {
  const Sprite* s = sprites_.find(sprite);
  // Image::at checks no bounds: in a picture 10 wide, x = 10 on row 0 would read the first pixel
  // of row 1. The answer -1 also stands for an unknown sprite.
  if (!s || x < 0 || y < 0 || x >= s->width() || y >= s->height()) return -1;
  return colourFromPixel(s->image().at(x, y));
}

// --- drawing ------------------------------------------------------------------------

void Platform::startDrawing(DrawTarget target) {
  // Mode and font are reset too, so drawingMode and drawingFont have to follow startDrawing to
  // take effect.
  drawing_ = DrawingState{};
  drawing_.active = true;
  // A handle that names no sprite leaves the default target in place.
  if (target.isBackBuffer() || sprites_.find(target.sprite())) drawing_.target = target;
}

void Platform::drawingMode(int mode) { drawing_.mode = mode; }

void Platform::drawingFont(FontHandle font) { drawing_.font = font; }

void Platform::stopDrawing() { drawing_ = DrawingState{}; }

// Null when drawing is inactive, when the target is the back buffer, or when the target sprite no
// longer exists. The sprite is looked up afresh for each drawing call.
Image* Platform::drawingImage() {
  if (!drawing_.active || drawing_.target.isBackBuffer()) return nullptr;
  Sprite* s = sprites_.find(drawing_.target.sprite());
  return s ? &s->mutableImage() : nullptr;
}

void Platform::drawBox(int x, int y, int width, int height, Colour colour) {
  if (!drawing_.active || drawing_.target.none()) return;
  const Pixel pixel = pixelFromColour(colour);
  const bool outline = (drawing_.mode & kModeOutline) != 0;
  if (drawing_.target.isBackBuffer()) {
    if (outline) {
      compositor_.outlineRect(x, y, width, height, pixel);
    } else {
      compositor_.fillRect(x, y, width, height, pixel);
    }
    return;
  }
  if (Image* image = drawingImage()) {
    if (outline) {
      outlineRect(*image, x, y, width, height, pixel);
    } else {
      fillRect(*image, x, y, width, height, pixel);
    }
  }
}

void Platform::drawTransparentSprite(SpriteHandle sprite, int x, int y) {
  if (!drawing_.active || drawing_.target.none()) return;
  if (drawing_.target.isBackBuffer()) {
    displayTransparentSprite(sprite, x, y);
    return;
  }
  const Sprite* source = sprites_.find(sprite);
  if (!source) return;
  // Held here, the source's pixels stay as they are while the target (perhaps the same
  // sprite) is given pixels of its own to draw into.
  const std::shared_ptr<const Image> pixels = source->sharedImage();
  // The runs are taken along with the pixels, before drawingImage asks for a changeable image, so
  // blitRuns gets a pair that belongs together.
  const std::shared_ptr<const OpaqueRuns> runs = source->sharedOpaqueRuns();
  if (Image* image = drawingImage()) blitRuns(*image, *pixels, *runs, x, y);
}

// Measures by rendering the text in the current drawing font, so the font must be chosen first; a
// failed render counts as width 0.
int Platform::textWidth(const std::string& text) {
  if (text.empty()) return 0;
  const auto rendered = fonts_.render(drawing_.font, text);
  return rendered ? rendered->width : 0;
}

void Platform::drawText(int x, int y, const std::string& text, Colour colour) {
  if (!drawing_.active || drawing_.target.none() || text.empty()) return;
  auto rendered = fonts_.render(drawing_.font, text);
  if (!rendered || rendered->width == 0) return;
  const Pixel pixel = pixelFromColour(colour);
  const bool opaqueBackground = (drawing_.mode & kModeTransparentText) == 0;
  const Pixel background = pixelFromColour(kWhite);
  if (drawing_.target.isBackBuffer()) {
    // The white box goes down before the glyphs, which it would otherwise cover.
    if (opaqueBackground) compositor_.fillRect(x, y, rendered->width, rendered->height, background);
    compositor_.blendText(rendered, x, y, pixel);
    return;
  }
  if (Image* image = drawingImage()) {
    if (opaqueBackground) fillRect(*image, x, y, rendered->width, rendered->height, background);
    blendText(*image, x, y, *rendered, pixel);
  }
}

FontHandle Platform::loadFont(const std::string& face, int points) { return fonts_.loadFont(face, points); }

void Platform::freeFont(FontHandle font) {
  if (drawing_.font == font) drawing_.font = FontHandle::kNone;
  fonts_.freeFont(font);
}

bool Platform::openedAsRecorded(std::span<const std::uint8_t> bytes) {
  // A level is at most 64 MiB, so its size fits; a larger count is kept at the largest.
  const auto size = static_cast<std::uint32_t>(std::min<std::size_t>(bytes.size(), UINT32_MAX));
  return device_.openedAsRecorded(size, crc32Of(bytes));
}

// --- keyboard -----------------------------------------------------------------------

bool Platform::examineKeyboard() {
  // After a failed read keyDown and keyReleased answer false for each key, rather than using what
  // keys_ holds.
  keyboardValid_ = device_.readKeyboard(keys_);
  return keyboardValid_;
}

bool Platform::keyDown(int code) const {
  if (!keyboardValid_ || code < 0 || code > 255) return false;
  return keys_[code];
}

std::string Platform::takeTypedText(std::size_t& refused) {
  return typedTextToCodePage(device_.takeTypedText(), refused);
}

// One down-mark per key: a release is reported once, and only when an earlier question
// about the same key saw it down.
bool Platform::keyReleased(int code) {
  // Leaving before the marks are touched keeps a pending release, which the next successful read
  // can still report.
  if (!keyboardValid_ || code < 0 || code > 255) return false;
  if (keys_[code]) {
    keyMarks_[code] = true;
    return false;
  }
  if (keyMarks_[code]) {
    keyMarks_[code] = false;
    return true;
  }
  return false;
}

// Reports a release with the Ctrl and Shift seen at any call while the key was down. With Ctrl+S,
// letting Ctrl go first still gives held.ctrl, provided this was called while both were down. It
// uses the same mark as keyReleased, so asking both about one key lets only the first see the
// release. held is untouched on false.
bool Platform::releasedWithModifiers(int code, KeyModifiers& held) {
  if (code < 0 || code > 255) return false;
  const bool ctrlNow = keyDown(key::LeftCtrl) || keyDown(key::RightCtrl);
  const bool shiftNow = keyDown(key::LeftShift) || keyDown(key::RightShift);
  KeyModifiers& whileDown = modifiersWhileDown_[code];
  if (keyDown(code)) whileDown = {whileDown.ctrl || ctrlNow, whileDown.shift || shiftNow};
  if (!keyReleased(code)) return false;
  // Taking the record also empties it, so the next press starts without modifiers.
  held = std::exchange(whileDown, {});
  return true;
}

// --- mouse --------------------------------------------------------------------------

bool Platform::examineMouse() {
  if (!device_.mouseActive()) return false;
  MouseEvent event;
  // The count is tested before an event is taken, so a 25th event stays with the device for the
  // next call.
  for (int taken = 0; taken < kMouseEventsPerSample && device_.takeMouseEvent(event); ++taken) {
    switch (event.kind) {
      case MouseEvent::Kind::Motion:
        // Widen before adding: a hostile delta must not overflow.
        mouseX_ =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(mouseX_) + event.dx, 0, kScreenWidth - 1));
        mouseY_ =
            static_cast<int>(std::clamp<long long>(static_cast<long long>(mouseY_) + event.dy, 0, kScreenHeight - 1));
        break;
      case MouseEvent::Kind::ButtonDown:
      case MouseEvent::Kind::ButtonUp:
        // The button number is used directly as the index, so others must be kept out.
        if (event.button >= 1 && event.button <= 3) {
          mouseButtons_[event.button] = event.kind == MouseEvent::Kind::ButtonDown;
        }
        break;
    }
  }
  return true;
}

bool Platform::mouseButtonDown(int button) const { return button >= 1 && button <= 3 && mouseButtons_[button]; }

// --- sound --------------------------------------------------------------------------

SoundHandle Platform::loadSound(const std::string& path) {
  if (const auto loaded = soundsByPath_.find(path); loaded != soundsByPath_.end()) {
    // A path already loaded shares its handle, and each load needs its own freeSound. The two maps
    // are filled and emptied together, so the entry is there.
    ++sounds_[loaded->second].loads;
    return loaded->second;
  }
  const auto bytes = readWholeFile(path, kMaxSoundFileBytes);
  if (!bytes) return SoundHandle::kNone;
  const std::optional<std::int64_t> mixedBytes = mixedSizeOfWave(*bytes);
  if (!mixedBytes) return SoundHandle::kNone;
  if (*mixedBytes > kLoadedSoundByteBudget - loadedSoundBytes_) {
    reportRefused(path + ": sound not loaded, the sounds together would pass the budget of " +
                  std::to_string(kLoadedSoundByteBudget >> 20) + " MiB");
    return SoundHandle::kNone;
  }
  const SoundHandle handle{nextSound_};
  // The books are changed only once the device has accepted the sound, so a failure leaves nothing
  // to undo and its handle number is tried again by the next load.
  if (!device_.createSound(handle, *bytes)) return SoundHandle::kNone;
  ++nextSound_;
  sounds_.emplace(handle, LoadedSound{path, *mixedBytes, 1});
  soundsByPath_.emplace(path, handle);
  loadedSoundBytes_ += *mixedBytes;
  return handle;
}

void Platform::playSound(SoundHandle sound) {
  if (sounds_.count(sound)) device_.playSound(sound);
}

void Platform::freeSound(SoundHandle sound) {
  const auto found = sounds_.find(sound);
  // A sound loaded twice goes from 2 to 1 on the first call and stays; the second brings it to 0
  // and frees it.
  if (found == sounds_.end() || --found->second.loads > 0) return;
  loadedSoundBytes_ -= found->second.mixedBytes;
  // The path lives inside the entry, so it must be used before the entry is erased.
  soundsByPath_.erase(found->second.path);
  sounds_.erase(found);
  device_.freeSound(sound);
}

// --- message box, time --------------------------------------------------------------

void Platform::messageBox(const std::string& title, const std::string& text, MessageIcon icon) {
  device_.messageBox(title, text, icon);
}

// Counts above 2,147,483,647 come out negative; waitForInput's cast turns such a value back into
// the same unsigned tick.
std::int32_t Platform::tickCount() { return static_cast<std::int32_t>(device_.ticks()); }

void Platform::sleepMs(std::int32_t ms) {
  ++sleepCount_;
  // A negative value would turn into a huge unsigned wait, -1 becoming 4,294,967,295 ms. Calls
  // that do not wait are still counted in sleepCount_.
  if (ms > 0) device_.sleep(static_cast<std::uint32_t>(ms));
}

void Platform::waitForInput(std::int32_t untilTick) { device_.waitForInput(static_cast<std::uint32_t>(untilTick)); }

}  // namespace tromml::platform
