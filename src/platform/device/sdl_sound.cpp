#include "platform/device/sdl_sound.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <climits>

#include "platform/device/alsa_quiet.h"
#include "platform/stderr_report.h"
#include "platform/wave.h"

namespace tromml::platform {
namespace {

constexpr int kMixChannelsOut = 2;  // stereo
// A sound starts within a chunk of its play(): 1,024 samples are 23 ms.
constexpr int kMixChunkSamples = 1024;
// With no sound device the silent driver mixes for nobody, waking once a chunk: a long
// chunk lets it wake 11 times a second instead of 43 (an idle game's share of the CPU).
constexpr int kSilentChunkSamples = 4096;
constexpr int kMixVoices = 16;  // sounds that can play at once

bool fail(std::string& error, const std::string& reason) {
  error = reason;
  return false;
}

}  // namespace

bool SdlSound::openMixer(int chunkSamples, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    return fail(error, SDL_GetError());
  }
  if (Mix_OpenAudio(static_cast<int>(kMixedSampleRate), MIX_DEFAULT_FORMAT, kMixChannelsOut, chunkSamples) != 0) {
    fail(error, Mix_GetError());
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_AllocateChannels(kMixVoices);
  audioUp_ = true;
  mixerOpen_ = true;
  return true;
}

bool SdlSound::open(std::string& error) {
  if (mixerOpen_) {
    return true;
  }
  keepAlsaQuiet();
  if (openMixer(kMixChunkSamples, error)) {
    return true;
  }
  // No sound card (or no sound server): play into SDL's silent driver so the game still runs.
  reportRefused("sound is off: " + error);
  SDL_setenv("SDL_AUDIODRIVER", "dummy", 1);
  return openMixer(kSilentChunkSamples, error);
}

bool SdlSound::create(SoundHandle handle, std::span<const std::uint8_t> wave, std::string& error) {
  if (!mixerOpen_) {
    return fail(error, "sound is not initialised");
  }
  if (handle.none()) {
    return fail(error, "sound handle 0 stands for none");
  }
  if (wave.empty() || wave.size() > static_cast<std::size_t>(INT_MAX)) {
    return fail(error, "sound file has no usable size");
  }
  SDL_RWops* source = SDL_RWFromConstMem(wave.data(), static_cast<int>(wave.size()));
  if (source == nullptr) {
    return fail(error, SDL_GetError());
  }
  Mix_Chunk* chunk = Mix_LoadWAV_RW(source, 1);  // closes the source
  if (chunk == nullptr) {
    return fail(error, Mix_GetError());
  }
  free(handle);
  sounds_[handle] = Sound{chunk, -1};
  return true;
}

bool SdlSound::playingOn(const Sound& sound) const {
  return sound.channel >= 0 && Mix_Playing(sound.channel) != 0 && Mix_GetChunk(sound.channel) == sound.chunk;
}

void SdlSound::play(SoundHandle handle) {
  const auto found = sounds_.find(handle);
  if (found == sounds_.end()) {
    return;
  }
  Sound& sound = found->second;
  // A sound asked for again while it plays starts over instead of doubling.
  if (playingOn(sound)) {
    Mix_HaltChannel(sound.channel);
  }
  int channel = Mix_PlayChannel(-1, sound.chunk, 0);
  if (channel < 0) {
    // Every voice is busy: the one that has played longest makes room.
    const int oldest = Mix_GroupOldest(-1);
    if (oldest >= 0) {
      Mix_HaltChannel(oldest);
      channel = Mix_PlayChannel(oldest, sound.chunk, 0);
    }
  }
  sound.channel = channel;
}

void SdlSound::free(SoundHandle handle) {
  const auto found = sounds_.find(handle);
  if (found == sounds_.end()) {
    return;
  }
  if (playingOn(found->second)) {
    Mix_HaltChannel(found->second.channel);
  }
  Mix_FreeChunk(found->second.chunk);
  sounds_.erase(found);
}

int SdlSound::channelsPlaying() const { return mixerOpen_ ? Mix_Playing(-1) : 0; }

void SdlSound::close() {
  if (mixerOpen_) {
    Mix_HaltChannel(-1);
    for (auto& [handle, sound] : sounds_) {
      Mix_FreeChunk(sound.chunk);
    }
    sounds_.clear();
    Mix_CloseAudio();
    mixerOpen_ = false;
  }
  if (audioUp_) {
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    audioUp_ = false;
  }
}

}  // namespace tromml::platform
