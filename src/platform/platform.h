// The platform: every operation the game asks of the machine, under the names the game
// uses. Pure parts (sprites, drawing, files, preferences, decoding) live here; everything
// that touches the operating system goes through the Device handed in, so the same game
// code runs on the SDL device and on the headless one.
//
// Called by: app/, resources/, gui/, game/. Owns: every sprite, font, sound and open file.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <unordered_map>

#include "platform/compositor.h"
#include "platform/device/device.h"
#include "platform/files.h"
#include "platform/fonts.h"
#include "platform/image_decode.h"
#include "platform/preferences.h"
#include "platform/sprites.h"
#include "platform/text.h"
#include "platform/types.h"

namespace tromml::platform {

inline constexpr int kScreenWidth = 1024;
inline constexpr int kScreenHeight = 768;
// The mode the game and its tests present every frame with (flipBuffers).
inline constexpr int kFlipMode = 1;

// The pixels that all pictures loaded from files may hold together (4 bytes each): about
// forty full screens, far more than a game's pictures need. A picture past it fails to
// load, with a line on stderr, like a picture that cannot be decoded.
inline constexpr std::int64_t kLoadedPicturePixelBudget = 32'000'000;

// The bytes all sounds loaded from files may hold together once converted for mixing:
// about six minutes of sound, far more than a game's sounds need. A sound past it fails to
// load, with a line on stderr, as a picture past its budget does.
inline constexpr std::int64_t kLoadedSoundByteBudget = std::int64_t{64} << 20;

class Platform {
 public:
  explicit Platform(Device& device);
  ~Platform();
  Platform(const Platform&) = delete;
  Platform& operator=(const Platform&) = delete;

  Device& device() { return device_; }

  // --- services -------------------------------------------------------------------
  // Strings, decoders, files, fonts, preference files, drawing state. Cannot fail.
  void initBaseServices();
  bool initSprites();
  bool initKeyboard();
  bool initMouse();
  bool initSound();
  std::string lastError() const { return device_.lastError(); }
  // Releases, in this order: sounds, preference buffers, the mouse, fonts, open files,
  // the screen with every sprite, the keyboard.
  void shutdownPlatform();

  // --- screen ---------------------------------------------------------------------
  bool openScreen(int width, int height, int depth, const std::string& title);
  void setFrameRate(int framesPerSecond) { frameRate_ = framesPerSecond; }
  int frameRate() const { return frameRate_; }
  void clearScreen(Colour colour);
  // Presents the back buffer. Every mode presents at once; the game uses kFlipMode. A frame that
  // draws exactly what the screen shows already is neither composed nor presented again;
  // of any other, only what differs from the frame on show is composed and handed on.
  void flipBuffers(int mode);
  // True when the last flip found the frame on show already.
  bool lastFlipShowedAgain() const { return shownAgain_; }
  // When on, every frame is composed whole (the tests compare the two ways).
  void composeWholeFrames(bool whole) { compositor_.composeWhole(whole); }

  // --- sprites --------------------------------------------------------------------
  SpriteHandle createSprite(int width, int height);
  SpriteHandle loadSprite(const std::string& path);
  SpriteHandle copySprite(SpriteHandle sprite);
  void freeSprite(SpriteHandle sprite);
  bool isSprite(SpriteHandle sprite) const;
  int spriteWidth(SpriteHandle sprite) const;
  int spriteHeight(SpriteHandle sprite) const;
  void setTransparentColour(SpriteHandle sprite, Colour colour);
  void displaySprite(SpriteHandle sprite, int x, int y);
  void displayTransparentSprite(SpriteHandle sprite, int x, int y);
  // As displayTransparentSprite, but see-through: each shown pixel is the sprite's mixed
  // with the one under it, `alpha` (0 to 255) being the sprite's share, rounded per channel.
  void displayBlendedSprite(SpriteHandle sprite, int x, int y, std::uint8_t alpha);
  bool spritePixelCollision(SpriteHandle first, int firstX, int firstY, SpriteHandle second, int secondX,
                            int secondY) const;
  void registerPngDecoder() { decoders_.png = true; }
  void registerJpegDecoder() { decoders_.jpeg = true; }
  void registerTiffDecoder() { decoders_.tiff = true; }
  // The pixel at (x, y) of a sprite as a game colour; -1 outside or for no sprite.
  Colour spritePixel(SpriteHandle sprite, int x, int y) const;

  // --- drawing --------------------------------------------------------------------
  // Onto the back buffer or into a sprite. Text colour black, text background white, mode 0,
  // the default font. No sprite or a dead one gives no target: drawing does nothing.
  void startDrawing(DrawTarget target);
  void drawingMode(int mode);
  void drawBox(int x, int y, int width, int height, Colour colour);
  // The sprite with its colour key left out, its top-left corner at (x, y) of the target:
  // onto the back buffer as displayTransparentSprite puts it, into a sprite at once. A
  // sprite drawn into itself reads its pixels from before.
  void drawTransparentSprite(SpriteHandle sprite, int x, int y);
  void drawText(int x, int y, const std::string& text, Colour colour);
  // The width in pixels drawText gives the text in the font drawing uses now.
  int textWidth(const std::string& text);
  void drawingFont(FontHandle font);
  void stopDrawing();
  FontHandle loadFont(const std::string& face, int points);
  void freeFont(FontHandle font);

  // --- keyboard -------------------------------------------------------------------
  bool examineKeyboard();
  bool keyDown(int code) const;
  // Whether the key was let go, and takes the release: a question that sees the key down
  // marks it, and the first question after it is up again says true once and clears the
  // mark, so every later one says false until the key goes down and up anew. Ask each frame
  // for a key that counts; whoever asks first in a frame has the release (the title field
  // takes Escape while the player types, the editor before the frame's end would quit).
  bool keyReleased(int code);
  // keyReleased for a shortcut's key: on a release, `held` gets every modifier held at any
  // time while the key was down (asked each frame), so a shortcut typed faster than a frame
  // still counts: Ctrl+Z typed within one frame can show Z still down in a frame where Ctrl
  // is already up.
  bool releasedWithModifiers(int code, KeyModifiers& held);
  // Typed text, for a text field while it has the focus: on, the characters typed are
  // gathered (and an input method may show); off, they are not.
  void textInput(bool on) { device_.textInput(on); }
  // The text typed since the last call, in the game's code page. Characters the code page
  // lacks are left out and counted in `refused`.
  std::string takeTypedText(std::size_t& refused);
  // The clipboard's text (UTF-8, as it travels between programs), and a copy to it.
  std::string clipboardText() { return device_.clipboardText(); }
  void setClipboardText(const std::string& utf8) { device_.setClipboardText(utf8); }
  // The bytes of the level the editor opens, as a replay checks them against its recording
  // (Device::openedAsRecorded): false when the recording edited a level of other bytes.
  bool openedAsRecorded(std::span<const std::uint8_t> bytes);

  // --- mouse ----------------------------------------------------------------------
  bool examineMouse();
  int mouseX() const { return mouseX_; }
  int mouseY() const { return mouseY_; }
  bool mouseButtonDown(int button) const;

  // --- sound ----------------------------------------------------------------------
  // A file already loaded is not read again: its handle is handed out once more, and the
  // sound lives until each load has been freed.
  SoundHandle loadSound(const std::string& path);
  void playSound(SoundHandle sound);
  void freeSound(SoundHandle sound);

  // --- files ----------------------------------------------------------------------
  std::int64_t fileSize(const std::string& path) const { return files_.fileSize(path); }
  FileHandle openFileForReading(const std::string& path) { return files_.openFileForReading(path); }
  FileHandle openFileForUpdate(const std::string& path) { return files_.openFileForUpdate(path); }
  FileHandle openMemoryFile(std::span<const std::uint8_t> bytes) { return files_.openMemoryFile(bytes); }
  std::string readLine(FileHandle file) { return files_.readLine(file); }
  std::int32_t readInt32(FileHandle file) { return files_.readInt32(file); }
  float readFloat(FileHandle file) { return files_.readFloat(file); }
  std::uint8_t readByte(FileHandle file) { return files_.readByte(file); }
  bool endOfFile(FileHandle file) { return files_.endOfFile(file); }
  std::span<const std::uint8_t> peekBytes(FileHandle file, std::size_t minBytes) {
    return files_.peekBytes(file, minBytes);
  }
  void skipBytes(FileHandle file, std::size_t count) { files_.skipBytes(file, count); }
  void closeFile(FileHandle file) { files_.closeFile(file); }

  // --- preference files -------------------------------------------------------------
  bool openPreferences(const std::string& path) { return preferences_.openPreferences(path); }
  // The same from bytes already in memory (what openPreferences reads the file into).
  bool openPreferenceBytes(std::span<const std::uint8_t> bytes) { return preferences_.openPreferenceBytes(bytes); }
  bool selectPreferenceGroup(const std::string& group) { return preferences_.selectPreferenceGroup(group); }
  std::int32_t readPreferenceInteger(const std::string& key, std::int32_t defaultValue) {
    return preferences_.readPreferenceInteger(key, defaultValue);
  }
  std::string readPreferenceString(const std::string& key, const std::string& defaultValue) {
    return preferences_.readPreferenceString(key, defaultValue);
  }
  void closePreferences() { preferences_.closePreferences(); }

  // --- message box, time ----------------------------------------------------------
  void messageBox(const std::string& title, const std::string& text, MessageIcon icon);
  // Milliseconds since the system started, as a signed 32-bit number (wraps).
  std::int32_t tickCount();
  void sleepMs(std::int32_t ms);
  // Sleeps so far, for the frame loop to see whether a frame slept.
  std::uint64_t sleepCount() const { return sleepCount_; }
  // Until the tick count reaches untilTick or input arrives (Device::waitForInput).
  void waitForInput(std::int32_t untilTick);

 private:
  struct DrawingState {
    DrawTarget target;
    bool active = false;
    int mode = 0;
    FontHandle font;
  };
  Image* drawingImage();

  Device& device_;
  SpriteStore sprites_;
  FontStore fonts_;
  FileTable files_;
  Preferences preferences_;
  Compositor compositor_;
  DecoderSet decoders_;
  DrawingState drawing_;
  int frameRate_ = 0;
  bool screenOpen_ = false;
  bool shownAgain_ = false;
  std::uint64_t sleepCount_ = 0;

  bool keys_[kKeyCount] = {};
  bool keyMarks_[kKeyCount] = {};
  KeyModifiers modifiersWhileDown_[kKeyCount] = {};
  bool keyboardValid_ = false;

  int mouseX_ = 0;
  int mouseY_ = 0;
  bool mouseButtons_[4] = {};

  // The pictures loaded from files that are still alive, with their pixel counts.
  std::unordered_map<SpriteHandle, std::int64_t> loadedPictures_;
  std::int64_t loadedPicturePixels_ = 0;

  struct LoadedSound {
    std::string path;
    std::int64_t mixedBytes = 0;
    int loads = 0;  // loadSound calls not yet freed
  };
  std::unordered_map<SoundHandle, LoadedSound> sounds_;
  std::unordered_map<std::string, SoundHandle> soundsByPath_;
  std::int64_t loadedSoundBytes_ = 0;
  std::int32_t nextSound_ = 1;
};

}  // namespace tromml::platform
