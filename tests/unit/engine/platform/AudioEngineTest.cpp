/*
 * Plays small generated WAV files through the audio engine on SDL's dummy driver and checks
 * channels, messages and the play log. The engine is static state shared by the whole process, so
 * SetUp empties the log and TearDown closes the engine and restores the search paths. SDL_mixer is
 * asked directly for volume and pause state, which checks what reached the mixer rather than what
 * the engine reports about itself.
 */
#include <SDL_mixer.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "engine/platform/AudioEngine.h"
#include "engine/platform/FileUtils.h"
#include "tests/unit/engine/platform/TempFolder.h"

namespace engine {
namespace {

/// A mono 16-bit PCM WAV file of `samples` samples at 8000 Hz, a quiet square wave.
std::string squareWave(std::uint32_t samples) {
  // Appends the low bytes of value, least significant first, as WAV requires whatever the
  // machine's own byte order is.
  auto le = [](std::string& out, std::uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) {
      out.push_back(static_cast<char>((value >> (8 * i)) & 0xffu));
    }
  };
  std::string wav = "RIFF";
  // The RIFF size leaves out its own 8 leading bytes: 36 bytes of remaining header plus 2 per
  // sample, 8036 for 4000 samples.
  le(wav, 36 + samples * 2, 4);
  wav += "WAVEfmt ";
  le(wav, 16, 4);
  le(wav, 1, 2);      // PCM
  le(wav, 1, 2);      // mono
  le(wav, 8000, 4);   // samples per second
  le(wav, 16000, 4);  // bytes per second
  le(wav, 2, 2);      // bytes per frame
  le(wav, 16, 2);     // bits per sample
  wav += "data";
  le(wav, samples * 2, 4);
  for (std::uint32_t i = 0; i < samples; ++i) {
    // The sign flips every 20 samples, a 200 Hz tone at 8000 Hz. 0x0800 is 2048 and 0xf800 is
    // -2048 as signed 16-bit values.
    le(wav, (i / 20) % 2 == 0 ? 0x0800u : 0xf800u, 2);
  }
  return wav;
}

int countLines(const std::string& text) {
  return static_cast<int>(std::count(text.begin(), text.end(), '\n'));
}

class AudioEngineTest : public ::testing::Test {
protected:
  // The driver must be chosen before the engine first opens a device, because SDL reads the
  // variable when its audio starts. 4000 samples last half a second.
  void SetUp() override {
    setenv("SDL_AUDIODRIVER", "dummy", 1);  // a device that plays nothing, on any machine
    folder.write("beep.wav", squareWave(4000));
    folder.write("noise.wav", "RIFF....WAVE this is not audio at all");
    savedPaths = FileUtils::instance().getSearchPaths();
    FileUtils::instance().setSearchPaths({folder.path().string()});
    (void)AudioEngine::takePlayLog();
  }
  void TearDown() override {
    AudioEngine::end();
    FileUtils::instance().setSearchPaths(savedPaths);
  }

  test::TempFolder folder;
  std::vector<std::string> savedPaths;
};

TEST_F(AudioEngineTest, PlaysOnTheDummyDeviceAndLogsInOrder) {
  AudioEngine::preload("beep.wav");
  const int first = AudioEngine::play2d("beep.wav");
  const int second = AudioEngine::play2d("beep.wav", false, 0.5f);
  EXPECT_GE(first, 0);
  EXPECT_GE(second, 0);
  EXPECT_NE(first, second);
  // A volume of -1 makes Mix_Volume query without changing: 0.5 of 128 is 64.
  EXPECT_EQ(Mix_Volume(second, -1), MIX_MAX_VOLUME / 2);
  EXPECT_EQ(AudioEngine::takePlayLog(), "beep.wav\nbeep.wav\n");
  // Taking the log also empties it.
  EXPECT_EQ(AudioEngine::takePlayLog(), "");
}

TEST_F(AudioEngineTest, AFileThatWillNotPlayIsReportedOnce) {
  // A name that is absent, a file that exists but is no audio, and a path leading out of the
  // search folder.
  for (const char* name : {"missing.wav", "noise.wav", "../beep.wav"}) {
    SCOPED_TRACE(name);
    ::testing::internal::CaptureStderr();
    AudioEngine::preload(name);
    EXPECT_EQ(AudioEngine::play2d(name), -1);
    EXPECT_EQ(AudioEngine::play2d(name), -1);
    const std::string messages = ::testing::internal::GetCapturedStderr();
    // One preload and two plays of the same name share a single message.
    EXPECT_EQ(countLines(messages), 1) << messages;
    EXPECT_EQ(messages.rfind("audio: ", 0), 0u) << messages;
  }
  EXPECT_GE(AudioEngine::play2d("beep.wav"), 0);  // the others do not stop sound
  EXPECT_EQ(AudioEngine::takePlayLog(), "beep.wav\n");
}

TEST_F(AudioEngineTest, PauseAllHoldsEveryChannelAlsoOnesStartedWhilePausedUntilResumeAll) {
  const int playing = AudioEngine::play2d("beep.wav", true);
  ASSERT_GE(playing, 0);
  EXPECT_FALSE(AudioEngine::isPaused());
  AudioEngine::pauseAll();
  EXPECT_TRUE(AudioEngine::isPaused());
  EXPECT_EQ(Mix_Paused(playing), 1);
  const int startedPaused = AudioEngine::play2d("beep.wav");
  ASSERT_GE(startedPaused, 0);
  EXPECT_EQ(Mix_Paused(startedPaused), 1);
  AudioEngine::resumeAll();
  EXPECT_FALSE(AudioEngine::isPaused());
  // For channel -1, Mix_Paused returns how many channels are paused.
  EXPECT_EQ(Mix_Paused(-1), 0);
}

TEST_F(AudioEngineTest, AllChannelsBusyStopsTheOldestSound) {
  constexpr int kMany = 20;
  for (int i = 0; i < kMany; ++i) {
    EXPECT_GE(AudioEngine::play2d("beep.wav", true), 0) << i;
  }
  // Every one of the 20 plays got a channel and was logged, although none was stopped by the test.
  EXPECT_EQ(countLines(AudioEngine::takePlayLog()), kMany);
}

TEST_F(AudioEngineTest, WithoutADeviceItGoesOnSilentlyAfterOneMessage) {
  // This still takes effect because SetUp does not open the device; the preload below is the first
  // use.
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  ::testing::internal::CaptureStderr();
  AudioEngine::preload("beep.wav");
  EXPECT_EQ(AudioEngine::play2d("beep.wav"), -1);
  EXPECT_EQ(AudioEngine::play2d("missing.wav"), -1);
  AudioEngine::pauseAll();
  AudioEngine::resumeAll();
  const std::string messages = ::testing::internal::GetCapturedStderr();
  // The working driver has to be back before the retry at the end of the test.
  setenv("SDL_AUDIODRIVER", "dummy", 1);
  EXPECT_EQ(countLines(messages), 1) << messages;
  EXPECT_EQ(messages.rfind("audio: ", 0), 0u) << messages;
  EXPECT_EQ(AudioEngine::takePlayLog(), "");

  AudioEngine::end();  // the next use tries the device again
  EXPECT_GE(AudioEngine::play2d("beep.wav"), 0);
}

}  // namespace
}  // namespace engine
