#include "engine/platform/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <map>
#include <memory>
#include <set>
#include <utility>

#include "engine/platform/FileUtils.h"

namespace engine {

namespace {

constexpr int kChannels = 16;  // effects that may sound at once
constexpr int kFrequency = 44100;
constexpr int kChunkSize = 1024;  // sample frames per mixing step (about 23 ms)

struct ChunkFreer {
  void operator()(Mix_Chunk* chunk) const { Mix_FreeChunk(chunk); }
};
using Chunk = std::unique_ptr<Mix_Chunk, ChunkFreer>;

enum class Device { closed, open, failed };

/// Everything the audio engine holds between calls.
struct AudioState {
  Device device = Device::closed;
  bool paused = false;
  std::map<std::string, Chunk> chunks;  // by name as asked for
  std::set<std::string> failedNames;    // reported once, never retried until end()
  std::string playLog;
};

AudioState& state() {
  static AudioState audio;
  return audio;
}

bool& silentFlag() {
  static bool silent = false;  // kept across end()
  return silent;
}

/// Runs `open` with standard error sent to /dev/null: without a device, the
/// sound libraries under SDL print many lines of their own, and the one line
/// that matters is ours (the reason comes back through SDL's error text).
template <class Open>
bool withQuietStderr(Open open) {
  std::fflush(stderr);
  const int saved = dup(STDERR_FILENO);
  const int null = ::open("/dev/null", O_WRONLY | O_CLOEXEC);
  if (saved >= 0 && null >= 0) dup2(null, STDERR_FILENO);
  const bool opened = open();
  std::fflush(stderr);
  if (saved >= 0) {
    dup2(saved, STDERR_FILENO);
    ::close(saved);
  }
  if (null >= 0) ::close(null);
  return opened;
}

/// Opens the device and the mixer; false with the reason when there is none.
bool startDevice(std::string& reason) {
  if (!withQuietStderr([] { return SDL_InitSubSystem(SDL_INIT_AUDIO) == 0; })) {
    reason = SDL_GetError();
    return false;
  }
  if (!withQuietStderr([] { return Mix_OpenAudio(kFrequency, MIX_DEFAULT_FORMAT, 2, kChunkSize) == 0; })) {
    reason = Mix_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return false;
  }
  Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
  Mix_AllocateChannels(kChannels);
  // SDL_mixer stores a pause as the tick count it happened at, and a pause at
  // tick 0 (within the first millisecond of SDL's timer) does not stick.
  while (SDL_GetTicks64() == 0) SDL_Delay(1);
  return true;
}

bool openDevice() {
  AudioState& audio = state();
  if (audio.device == Device::closed) {
    std::string reason;
    audio.device = startDevice(reason) ? Device::open : Device::failed;
    if (audio.device == Device::failed) {
      std::fprintf(stderr, "audio: no audio device (%s); going on without sound\n", reason.c_str());
    }
  }
  return audio.device == Device::open;
}

/// The loaded sound for `name`, loading it on first use; nullptr when it
/// cannot be found or decoded (reported once).
Mix_Chunk* chunkFor(const std::string& name) {
  AudioState& audio = state();
  if (silentFlag() || !openDevice() || audio.failedNames.contains(name)) {
    return nullptr;
  }
  if (const auto found = audio.chunks.find(name); found != audio.chunks.end()) {
    return found->second.get();
  }
  const std::string path = FileUtils::instance().fullPathForFilename(name);
  Chunk chunk(path.empty() ? nullptr : Mix_LoadWAV(path.c_str()));
  if (!chunk) {
    std::fprintf(stderr, "audio: cannot play \"%s\" (%s); going on without it\n", name.c_str(),
                 path.empty() ? "no such file" : Mix_GetError());
    audio.failedNames.insert(name);
    return nullptr;
  }
  return audio.chunks.emplace(name, std::move(chunk)).first->second.get();
}

int freeChannel() {
  int channel = -1;
  for (int candidate = 0; candidate < kChannels && channel < 0; ++candidate) {
    channel = Mix_Playing(candidate) == 0 ? candidate : -1;
  }
  if (channel < 0) {
    channel = Mix_GroupOldest(-1);
    Mix_HaltChannel(channel);
  }
  return channel;
}

}  // namespace

void AudioEngine::preload(const std::string& name) {
  (void)chunkFor(name);
}

int AudioEngine::play2d(const std::string& name, bool loop, float volume) {
  Mix_Chunk* chunk = chunkFor(name);
  if (chunk == nullptr) {
    return -1;
  }
  const int channel = freeChannel();
  Mix_Volume(channel, static_cast<int>(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME + 0.5f));
  if (Mix_PlayChannel(channel, chunk, loop ? -1 : 0) < 0) {
    return -1;
  }
  if (state().paused) {
    Mix_Pause(channel);
  }
  state().playLog += name + "\n";
  return channel;
}

void AudioEngine::pauseAll() {
  state().paused = true;
  if (state().device == Device::open) {
    Mix_Pause(-1);
  }
}

void AudioEngine::resumeAll() {
  state().paused = false;
  if (state().device == Device::open) {
    Mix_Resume(-1);
  }
}

void AudioEngine::end() {
  AudioState& audio = state();
  if (audio.device == Device::open) {
    Mix_HaltChannel(-1);
    audio.chunks.clear();
    Mix_CloseAudio();
    Mix_Quit();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  audio = AudioState{};
}

std::string AudioEngine::takePlayLog() {
  return std::exchange(state().playLog, {});
}

bool AudioEngine::isPaused() {
  return state().paused;
}

void AudioEngine::setSilent(bool silent) {
  silentFlag() = silent;
}

}  // namespace engine
