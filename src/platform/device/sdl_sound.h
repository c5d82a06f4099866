// The SDL device's sound: the mixer (silent when the machine has no sound) and the sounds the
// platform created, by the platform's sound handle. Owned by the SDL device.
#pragma once

#include <cstdint>
#include <map>
#include <span>
#include <string>

#include "platform/types.h"

struct Mix_Chunk;

namespace tromml::platform {

class SdlSound {
 public:
  SdlSound() = default;
  ~SdlSound() { close(); }
  SdlSound(const SdlSound&) = delete;
  SdlSound& operator=(const SdlSound&) = delete;

  // Opens the mixer, on SDL's silent driver when the machine's cannot be opened. False, with
  // the reason in error, when not even that works.
  bool open(std::string& error);
  bool create(SoundHandle handle, std::span<const std::uint8_t> wave, std::string& error);
  void play(SoundHandle handle);
  void free(SoundHandle handle);
  // Stops every sound, frees them and closes the mixer.
  void close();
  int channelsPlaying() const;

 private:
  struct Sound {
    Mix_Chunk* chunk = nullptr;
    int channel = -1;  // the channel it was last started on
  };

  bool openMixer(int chunkSamples, std::string& error);
  bool playingOn(const Sound& sound) const;

  bool audioUp_ = false;
  bool mixerOpen_ = false;
  std::map<SoundHandle, Sound> sounds_;
};

}  // namespace tromml::platform
