// The SDL device on SDL's off-screen drivers: no window appears and no sound is heard, but
// the same code paths run as on a player's machine.
#include "platform/device/sdl_device.h"

#include <SDL.h>
#include <gtest/gtest.h>
#include <time.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "image_writer.h"
#include "support/environment.h"

namespace tromml::platform {
namespace {

using tromml::testing::Environment;

// Off-screen video and silent sound, with no display a message box could appear on.
class SdlDeviceTest : public ::testing::Test {
 protected:
  // The device is already constructed when this body runs, so the drivers are chosen in time for
  // the init calls in the tests, not for the device's constructor.
  SdlDeviceTest() { environment.offScreenSdl(); }

  Environment environment;  // outlives the device, which shuts down first
  SdlDevice device;
};

// Two seconds of a 440 Hz tone: long enough to still play while a test looks.
std::vector<std::uint8_t> toneWave() {
  constexpr int kRate = 8000;
  std::vector<std::int16_t> samples(2 * kRate);
  for (std::size_t i = 0; i < samples.size(); ++i) {
    // The peak of 8000 is well inside the 16-bit range of 32767, so the cast cannot overflow.
    samples[i] =
        static_cast<std::int16_t>(8000.0 * std::sin(2.0 * 3.14159265 * 440.0 * static_cast<double>(i) / kRate));
  }
  return tools::encodeWav(samples, kRate, 1);
}

// The sum is made in 64 bits and then cut to 32, so it wraps to zero about every 49.7 days;
// compare two values by their unsigned difference, not by size.
std::uint32_t monotonicMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::uint32_t>(static_cast<std::uint64_t>(now.tv_sec) * 1000u +
                                    static_cast<std::uint64_t>(now.tv_nsec) / 1000000u);
}

// This test does without the fixture, which would choose the off-screen driver. Once video has
// failed, the later steps must fail too and the back buffer must have no pixels.
TEST(SdlDeviceDisplay, VideoFailsWithoutAnyDisplay) {
  Environment environment;
  environment.set("SDL_VIDEODRIVER", nullptr);
  environment.set("DISPLAY", nullptr);
  environment.set("WAYLAND_DISPLAY", nullptr);
  SdlDevice device;
  EXPECT_FALSE(device.initVideo());
  EXPECT_EQ(device.lastError(), "no display: set DISPLAY or WAYLAND_DISPLAY");
  EXPECT_FALSE(device.initKeyboard());
  EXPECT_FALSE(device.initMouse());
  EXPECT_FALSE(device.openScreen(1024, 768, "Tromml 1.0"));
  EXPECT_EQ(device.backBuffer().pixels, nullptr);
}

TEST_F(SdlDeviceTest, ScreenKeepsWhatWasComposedAcrossPresents) {
  EXPECT_EQ(device.backBuffer().pixels, nullptr) << "no screen yet";
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.initKeyboard());
  ASSERT_TRUE(device.initMouse());
  ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")) << device.lastError();
  EXPECT_EQ(device.windowTitle(), "Tromml 1.0");

  FrameBuffer frame = device.backBuffer();
  ASSERT_NE(frame.pixels, nullptr);
  EXPECT_EQ(frame.width, 1024);
  EXPECT_EQ(frame.height, 768);
  ASSERT_GE(frame.pitch, 1024);
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      // Each pixel's value depends on its place, so a shifted or swapped row shows up: (1,0) holds
      // 7 and (0,1) holds 13. Pitch counts pixels, not bytes, and may be larger than the width, so
      // rows are stepped by pitch.
      frame.pixels[y * frame.pitch + x] = static_cast<Pixel>((x * 7 + y * 13) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(device.backBuffer().pixels, frame.pixels) << "the same frame until it is presented";
  device.present();
  device.present();  // presenting again without composing is fine

  // The buffer is asked for again because the earlier pointer is only relied on until the frame is
  // presented.
  frame = device.backBuffer();
  ASSERT_NE(frame.pixels, nullptr);
  // Mismatches are counted so that a broken frame gives one failure instead of up to 786432.
  int wrong = 0;
  for (int y = 0; y < frame.height; ++y) {
    for (int x = 0; x < frame.width; ++x) {
      wrong += frame.pixels[y * frame.pitch + x] != static_cast<Pixel>((x * 7 + y * 13) & 0xFFFFFF);
    }
  }
  EXPECT_EQ(wrong, 0);
  device.present();
}

// A second screen takes the first one's place, also while the first one's frame is being drawn.
TEST_F(SdlDeviceTest, ScreenOpensAgainInPlaceOfTheFirst) {
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.openScreen(1024, 768, "first")) << device.lastError();
  ASSERT_NE(device.backBuffer().pixels, nullptr);
  // The first screen's frame has been handed out but not presented. Its pointer is not kept, as it
  // must not be used once the new screen is open.
  ASSERT_TRUE(device.openScreen(320, 200, "second")) << device.lastError();
  EXPECT_EQ(device.windowTitle(), "second");
  const FrameBuffer frame = device.backBuffer();
  ASSERT_NE(frame.pixels, nullptr);
  EXPECT_EQ(frame.width, 320);
  EXPECT_EQ(frame.height, 200);
  // Writing, presenting and reading back shows that the second screen's frame is a working one and
  // not just of the right size.
  frame.pixels[0] = 0x123456;
  device.present();
  EXPECT_EQ(device.backBuffer().pixels[0], 0x123456u);
  EXPECT_FALSE(device.openScreen(0, 200, "third"));
  EXPECT_EQ(device.windowTitle(), "second") << "a refused size leaves the open screen be";
  device.shutdown();
  EXPECT_EQ(device.windowTitle(), "");
  EXPECT_EQ(device.backBuffer().pixels, nullptr);
}

TEST_F(SdlDeviceTest, InputStartsQuietAndHeld) {
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")) << device.lastError();
  bool down[256];
  // Filled with true beforehand, so a count of zero proves that readKeyboard clears the entries
  // itself.
  std::fill(std::begin(down), std::end(down), true);
  ASSERT_TRUE(device.readKeyboard(down));
  EXPECT_EQ(std::count(std::begin(down), std::end(down), true), 0);
  MouseEvent event;
  EXPECT_FALSE(device.takeMouseEvent(event));
  EXPECT_TRUE(device.mouseActive());
}

// xdotool's "key ctrl+s" can bring Ctrl down and up again between two snapshots while S
// waits for the second: S still comes with Ctrl, held when it was pressed.
TEST_F(SdlDeviceTest, AKeyComesWithTheModifiersHeldAtItsPress) {
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")) << device.lastError();
  // SDL_PushEvent only queues the event and does not change the key state SDL keeps, so what the
  // device reports here has to come from the events. The modifiers are whatever the caller passes,
  // as held at that moment.
  const auto key = [](Uint32 type, SDL_Scancode scancode, Uint16 modifiers) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.mod = modifiers;
    SDL_PushEvent(&event);
  };
  bool down[256] = {};
  // This snapshot takes the Ctrl press out of the queue, so the next one begins with Ctrl already
  // down.
  key(SDL_KEYDOWN, SDL_SCANCODE_LCTRL, KMOD_LCTRL);
  ASSERT_TRUE(device.readKeyboard(down));
  // All three events fall between two snapshots. S is up again before the snapshot is taken but
  // must still show once, and Ctrl must show with it because the press of S carried KMOD_LCTRL,
  // although Ctrl's own release is queued too.
  key(SDL_KEYDOWN, SDL_SCANCODE_S, KMOD_LCTRL);
  key(SDL_KEYUP, SDL_SCANCODE_S, KMOD_LCTRL);
  key(SDL_KEYUP, SDL_SCANCODE_LCTRL, KMOD_NONE);
  ASSERT_TRUE(device.readKeyboard(down));
  EXPECT_TRUE(down[key::S]);
  EXPECT_TRUE(down[key::LeftCtrl]) << "held when S went down";

  // A was pressed with no modifier, so the Ctrl that was added for S must not linger into this
  // snapshot.
  key(SDL_KEYDOWN, SDL_SCANCODE_A, KMOD_NONE);
  key(SDL_KEYUP, SDL_SCANCODE_A, KMOD_NONE);
  ASSERT_TRUE(device.readKeyboard(down));
  EXPECT_TRUE(down[key::A]);
  EXPECT_FALSE(down[key::LeftCtrl]) << "no modifier held, none added";
}

// Typed text comes as SDL's text events, gathered only while text input is on.
TEST_F(SdlDeviceTest, TypedTextIsGatheredOnlyWhileTextInputIsOn) {
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")) << device.lastError();
  const auto type = [](const char* utf8) {
    SDL_Event event{};
    event.type = SDL_TEXTINPUT;
    // The event's text field has a fixed size; SDL_strlcpy cuts longer text to fit and ends it
    // with a zero.
    SDL_strlcpy(event.text.text, utf8, sizeof(event.text.text));
    SDL_PushEvent(&event);
  };
  EXPECT_FALSE(SDL_IsTextInputActive()) << "off when the screen opens";
  type("lost");
  EXPECT_EQ(device.takeTypedText(), "");

  device.textInput(true);
  EXPECT_TRUE(SDL_IsTextInputActive());
  // The bytes C3 BC are one letter in UTF-8. The texts of both events are joined in order of
  // arrival, byte for byte.
  type("M\xC3\xBC");
  type("hle");
  EXPECT_EQ(device.takeTypedText(), "M\xC3\xBChle");
  EXPECT_EQ(device.takeTypedText(), "") << "taken once";

  device.textInput(false);
  EXPECT_FALSE(SDL_IsTextInputActive());
  type("x");
  EXPECT_EQ(device.takeTypedText(), "");
}

TEST_F(SdlDeviceTest, TicksCountFromSystemStartAndSleepWaits) {
  const std::uint32_t before = monotonicMs();
  const std::uint32_t ticks = device.ticks();
  const std::uint32_t after = monotonicMs();
  // The unsigned differences put ticks between the two readings even if the count wraps: with
  // before 0xFFFFFFFE, ticks 1 and after 3, it compares 3 with 5. A tick one earlier than before
  // would give 4294967295 and fail.
  EXPECT_LE(static_cast<std::uint32_t>(ticks - before), static_cast<std::uint32_t>(after - before));
  device.sleep(15);
  EXPECT_GE(static_cast<std::uint32_t>(device.ticks() - ticks), 15u);
}

TEST_F(SdlDeviceTest, SoundRestartsInsteadOfDoublingAndStopsWhenFreed) {
  ASSERT_TRUE(device.initSound()) << device.lastError();
  const std::vector<std::uint8_t> wave = toneWave();
  ASSERT_FALSE(wave.empty());
  ASSERT_TRUE(device.createSound(SoundHandle{1}, wave)) << device.lastError();
  ASSERT_TRUE(device.createSound(SoundHandle{2}, wave)) << device.lastError();
  // Creating a sound does not start it.
  EXPECT_EQ(device.channelsPlaying(), 0);

  device.playSound(SoundHandle{1});
  EXPECT_EQ(device.channelsPlaying(), 1);
  // The tone lasts two seconds, so the first play is still running here. The count staying at 1
  // shows that the same handle reuses its channel, while another handle adds one.
  device.playSound(SoundHandle{1});
  EXPECT_EQ(device.channelsPlaying(), 1);
  device.playSound(SoundHandle{2});
  EXPECT_EQ(device.channelsPlaying(), 2);
  device.playSound(SoundHandle{77});  // no such sound
  EXPECT_EQ(device.channelsPlaying(), 2);

  // Freeing a sound that is playing ends its channel, so the count falls from 2 to 1 with only
  // sound 2 left. Playing the freed handle is then ignored like an unknown one.
  device.freeSound(SoundHandle{1});
  EXPECT_EQ(device.channelsPlaying(), 1);
  device.playSound(SoundHandle{1});
  EXPECT_EQ(device.channelsPlaying(), 1);

  // Shutting down ends sound 2 in the middle of its tone, and a second shutdown must do no harm,
  // as an owner may call it before the device is destroyed.
  device.shutdown();
  device.shutdown();
  EXPECT_EQ(device.channelsPlaying(), 0);
}

TEST_F(SdlDeviceTest, BadSoundFilesAreRefused) {
  ASSERT_TRUE(device.initSound()) << device.lastError();
  const std::vector<std::uint8_t> wave = toneWave();
  // Twenty bytes have room for the RIFF header of 12 and one chunk header of 8 at most, so no
  // samples can follow. The other buffer lacks the RIFF mark altogether.
  const std::vector<std::uint8_t> truncated(wave.begin(), wave.begin() + 20);
  const std::vector<std::uint8_t> notWave(64, 0x5A);
  for (const auto* bytes : {&truncated, &notWave}) {
    EXPECT_FALSE(device.createSound(SoundHandle{3}, *bytes));
    EXPECT_FALSE(device.lastError().empty());
  }
  EXPECT_FALSE(device.createSound(SoundHandle{3}, std::span<const std::uint8_t>()));
  // The wave is a good one here, so the handle alone is the reason for the refusal.
  EXPECT_FALSE(device.createSound(SoundHandle::kNone, wave)) << "handle 0 stands for none";
}

TEST_F(SdlDeviceTest, SoundFallsBackToTheSilentDriver) {
  // This replaces the driver chosen by the fixture and must come before initSound, which reads the
  // choice. The device then succeeds with the silent driver and leaves its name in the
  // environment.
  environment.set("SDL_AUDIODRIVER", "no-such-driver");
  ASSERT_TRUE(device.initSound()) << device.lastError();
  EXPECT_STREQ(std::getenv("SDL_AUDIODRIVER"), "dummy");
  ASSERT_TRUE(device.createSound(SoundHandle{1}, toneWave())) << device.lastError();
}

TEST_F(SdlDeviceTest, MessageBoxWithoutDisplayGoesToStandardError) {
  ASSERT_TRUE(device.initVideo()) << device.lastError();
  ASSERT_TRUE(device.openScreen(1024, 768, "Tromml 1.0")) << device.lastError();
  ::testing::internal::CaptureStderr();
  // Each message becomes one line of title, colon, space and text. The icon leaves no trace, so
  // Information and None give the same form.
  device.messageBox("INTERNAL ERROR: ressource_handling", "Cannot load ressources from file : x",
                    MessageIcon::Information);
  device.messageBox("Internal error : ressource_handling", "2 RESSOURCEN konnten nicht geladen werden !",
                    MessageIcon::None);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(),
            "INTERNAL ERROR: ressource_handling: Cannot load ressources from file : x\n"
            "Internal error : ressource_handling: 2 RESSOURCEN konnten nicht geladen werden !\n");
}

}  // namespace
}  // namespace tromml::platform
