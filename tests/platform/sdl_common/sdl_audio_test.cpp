#include "platform/sdl_common/sdl_audio.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <set>
#include <string>
#include <vector>

namespace thimble {
namespace {

namespace fs = std::filesystem;

void writeLe(std::ofstream& out, std::uint32_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out.put(char((v >> (8 * i)) & 0xFF));
}

// A mono 16-bit tone of `seconds`.
void writeWav(const fs::path& file, float seconds) {
    const int rate = 22050, samples = int(seconds * rate);
    std::ofstream out(file, std::ios::binary);
    out.write("RIFF", 4);
    writeLe(out, 36 + samples * 2, 4);
    out.write("WAVEfmt ", 8);
    writeLe(out, 16, 4);
    writeLe(out, 1, 2);  // PCM
    writeLe(out, 1, 2);  // mono
    writeLe(out, rate, 4);
    writeLe(out, rate * 2, 4);
    writeLe(out, 2, 2);
    writeLe(out, 16, 2);
    out.write("data", 4);
    writeLe(out, samples * 2, 4);
    for (int i = 0; i < samples; ++i) writeLe(out, std::uint16_t(std::int16_t(3000 * std::sin(i * 0.1))), 2);
}

class SdlAudioTest : public testing::Test {
protected:
    static constexpr int kSpeeches = 8;  // 1.4 s each, short enough to be decoded: together past what is kept idle
    static void SetUpTestSuite() {
        setenv("SDL_AUDIODRIVER", "dummy", 0);
        fs::create_directories(folder());
        writeWav(folder() / "blip.wav", 0.05f);
        writeWav(folder() / "hum.wav", 0.5f);
        writeWav(folder() / "song.wav", 1.6f);  // long enough to be streamed
        writeWav(folder() / "other_song.wav", 1.6f);
        for (int i = 0; i < kSpeeches; ++i) writeWav(folder() / ("speech_" + std::to_string(i) + ".wav"), 1.4f);
    }
    static void TearDownTestSuite() { fs::remove_all(folder()); }
    static fs::path folder() {
        return fs::temp_directory_path() / ("thimble_sounds_" + std::to_string(getpid()));
    }
    // Waits for a one-shot to end; dummy audio plays in real time.
    static bool endsWithin(const SdlAudio& audio, int voice, int ms) {
        for (int waited = 0; waited < ms; waited += 10) {
            if (!audio.playing(voice)) return true;
            SDL_Delay(10);
        }
        return !audio.playing(voice);
    }
};

TEST_F(SdlAudioTest, VoicesPlayStopAndEnd) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    int hum = audio.play("hum.wav", true, 0.5f);
    ASSERT_GE(hum, 0);
    SDL_Delay(700);
    EXPECT_TRUE(audio.playing(hum)) << "a loop outlasts its clip";
    audio.stop(hum);
    EXPECT_FALSE(audio.playing(hum));

    int blip = audio.play("blip.wav", false, 1);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(endsWithin(audio, blip, 2000)) << "a one-shot ends by itself";

    EXPECT_EQ(audio.play("no_such_sound.wav", false, 1), -1);
    EXPECT_FALSE(audio.playing(-1));
    audio.stop(-1);
}

// Only one clip streams at a time: a second long clip is decoded and mixed beside it.
TEST_F(SdlAudioTest, LongClipsKeepTheVoiceRulesWhetherStreamedOrNot) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    int song = audio.play("song.wav", true, 0.5f);
    int other = audio.play("other_song.wav", true, 0.5f);
    int again = audio.play("song.wav", false, 1);
    ASSERT_GE(song, 0);
    ASSERT_GE(other, 0);
    ASSERT_GE(again, 0);
    EXPECT_NE(song, again);
    SDL_Delay(1800);
    EXPECT_TRUE(audio.playing(song)) << "a streamed loop outlasts its clip";
    EXPECT_TRUE(audio.playing(other));
    EXPECT_TRUE(endsWithin(audio, again, 2000)) << "a one-shot ends by itself";
    audio.stop(song);
    EXPECT_FALSE(audio.playing(song));
    EXPECT_TRUE(audio.playing(other));

    int next = audio.play("song.wav", true, 1);
    ASSERT_GE(next, 0);
    EXPECT_NE(next, song);
    audio.stop(song);
    EXPECT_TRUE(audio.playing(next)) << "a stale voice leaves the stream that took its place";
    audio.stop(next);
    audio.stop(other);
    EXPECT_FALSE(audio.playing(next));
    EXPECT_FALSE(audio.playing(other));
}

TEST_F(SdlAudioTest, AStaleVoiceNeitherStopsNorReportsTheSoundThatTookItsChannel) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    int first = audio.play("hum.wav", true, 1);
    audio.stop(first);
    int second = audio.play("hum.wav", true, 1);
    ASSERT_GE(second, 0);
    ASSERT_NE(second, first);
    EXPECT_FALSE(audio.playing(first));
    audio.stop(first);
    EXPECT_TRUE(audio.playing(second));
}

TEST_F(SdlAudioTest, EveryChannelBusyGivesNoVoice) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    std::vector<int> voices;
    for (int i = 0; i < SdlAudio::kChannels; ++i) voices.push_back(audio.play("hum.wav", true, 1));
    for (int v : voices) EXPECT_TRUE(audio.playing(v));
    EXPECT_EQ(audio.play("hum.wav", true, 1), -1);
    audio.stop(voices[3]);
    EXPECT_GE(audio.play("hum.wav", true, 1), 0) << "a stopped channel is free again";
}

TEST_F(SdlAudioTest, InTheBackgroundEvenNewSoundsWait) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    // Half a second, so a busy machine's stall before the pause cannot end it first.
    int before = audio.play("hum.wav", false, 1);
    SDL_Delay(5);  // SDL_mixer marks a pause with SDL_GetTicks(), and 0 reads as "not paused"
    audio.pauseAll(true);
    int during = audio.play("blip.wav", false, 1);
    ASSERT_GE(during, 0);
    SDL_Delay(300);
    EXPECT_TRUE(audio.playing(before));
    EXPECT_TRUE(audio.playing(during));
    audio.pauseAll(false);
    EXPECT_TRUE(endsWithin(audio, before, 2000));
    EXPECT_TRUE(endsWithin(audio, during, 2000));
}

TEST_F(SdlAudioTest, TheDeviceOpensWithTheFirstSoundAndItWaitsIfTheGameIsAway) {
    // As in the game, SDL runs before the first sound: SDL_mixer marks a pause with
    // SDL_GetTicks(), and 0 reads as "not paused".
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_EVENTS), 0);
    SDL_Delay(5);
    for (int waited = 0; waited < 2000 && SDL_WasInit(SDL_INIT_AUDIO); waited += 5) SDL_Delay(5);
    ASSERT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "the device of the test before closed behind it";
    SdlAudio audio(folder());
    EXPECT_FALSE(SDL_WasInit(SDL_INIT_AUDIO)) << "nothing played yet";
    audio.pauseAll(true);
    int blip = audio.play("blip.wav", false, 1);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    SDL_Delay(300);
    EXPECT_TRUE(audio.playing(blip)) << "paused before the device opened, the sound still waits";
    audio.pauseAll(false);
    EXPECT_TRUE(endsWithin(audio, blip, 2000));
    SDL_QuitSubSystem(SDL_INIT_EVENTS);
}

// Opened ahead, the device is open before any sound and the music's stream is open too: it
// plays from the file opened then, even if the file is gone since.
TEST_F(SdlAudioTest, OpenedAheadTheDeviceAndTheMusicNeedNothingMoreToPlay) {
    const fs::path own = folder() / "ahead";
    fs::create_directories(own);
    fs::copy_file(folder() / "song.wav", own / "song.wav");
    fs::copy_file(folder() / "blip.wav", own / "blip.wav");
    SdlAudio audio(own);
    audio.openAhead();
    EXPECT_TRUE(SDL_WasInit(SDL_INIT_AUDIO));
    fs::remove(own / "song.wav");
    int song = audio.play("song.wav", true, 1);
    ASSERT_GE(song, 0);
    EXPECT_TRUE(audio.playing(song));
    EXPECT_EQ(audio.decodedBytes(), 0u) << "the long clip was decoded whole instead of streamed";
    int blip = audio.play("blip.wav", false, 1);
    ASSERT_GE(blip, 0);
    EXPECT_TRUE(endsWithin(audio, blip, 2000));
    EXPECT_TRUE(audio.playing(song));
}

// The device closes behind the quit, on a thread of its own: one opened at once after it,
// as a second game in the same process does, waits for that close and then sounds.
TEST_F(SdlAudioTest, ADeviceOpenedRightAfterAnotherClosedPlays) {
    for (int round = 0; round < 3; ++round) {
        auto audio = std::make_unique<SdlAudio>(folder(), SdlAudio::Closing::Behind);
        int song = audio->play("song.wav", true, 1);
        ASSERT_GE(song, 0) << "round " << round;
        int blip = audio->play("blip.wav", false, 1);
        ASSERT_GE(blip, 0) << "round " << round;
        SDL_Delay(30);
        EXPECT_TRUE(audio->playing(song)) << "round " << round;
        audio.reset();  // closed while both sound
    }
}

// A long play hears many clips: the ones that ended go once they outgrow what is kept,
// the least lately played first, while a sounding loop always stays and a freed clip
// plays again when asked.
TEST_F(SdlAudioTest, EndedClipsAreFreedPastWhatIsKeptAndPlayAgain) {
    SdlAudio audio(folder());
    ASSERT_TRUE(audio.open());
    int hum = audio.play("hum.wav", true, 1);
    size_t humBytes = audio.decodedBytes();
    audio.stop(audio.play("speech_0.wav", false, 1));
    size_t speechBytes = audio.decodedBytes() - humBytes;
    ASSERT_GT(kSpeeches * speechBytes, SdlAudio::kIdleBytes + speechBytes) << "the clips outgrow what is kept";
    for (int round = 0; round < 2; ++round)
        for (int i = 0; i < kSpeeches; ++i) {
            int voice = audio.play("speech_" + std::to_string(i) + ".wav", false, 1);
            ASSERT_GE(voice, 0) << "round " << round << ", clip " << i;
            audio.stop(voice);
            EXPECT_LE(audio.decodedBytes(), humBytes + SdlAudio::kIdleBytes + speechBytes) << "round " << round;
        }
    EXPECT_TRUE(audio.playing(hum));
}

TEST_F(SdlAudioTest, WithoutASoundDeviceEverythingIsSilent) {
    const char* was = std::getenv("SDL_AUDIODRIVER");
    std::optional<std::string> saved = was ? std::optional<std::string>(was) : std::nullopt;
    setenv("SDL_AUDIODRIVER", "no_such_driver", 1);
    {
        SdlAudio audio(folder());
        EXPECT_FALSE(audio.open());
        int v = audio.play("hum.wav", true, 1);
        EXPECT_EQ(v, -1);
        EXPECT_FALSE(audio.playing(v));
        audio.stop(v);
        audio.pauseAll(true);
        audio.pauseAll(false);
    }
    if (saved) setenv("SDL_AUDIODRIVER", saved->c_str(), 1);
    else unsetenv("SDL_AUDIODRIVER");
}

// Every clip a scene or prefab names is shipped, and the mixer decodes it.
TEST_F(SdlAudioTest, EveryClipTheGameNamesIsShippedAndDecodes) {
    const fs::path assets = THIMBLE_SOURCE_ASSETS;
    std::set<std::string> named;
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) {
            const std::string& text = j.get_ref<const std::string&>();
            if (text.ends_with(".ogg") || text.ends_with(".wav")) named.insert(text);
        } else if (j.is_structured()) {
            for (const auto& v : j) collect(v);
        }
    };
    for (const char* folder : {"scenes", "prefabs"})
        for (const auto& entry : fs::directory_iterator(assets / folder))
            collect(nlohmann::json::parse(std::ifstream(entry.path())));
    ASSERT_FALSE(named.empty());
    SdlAudio audio(assets / "sounds");
    ASSERT_TRUE(audio.open());
    for (const std::string& clip : named) {
        int voice = audio.play(clip, false, 0);
        EXPECT_GE(voice, 0) << clip;
        audio.stop(voice);
    }
}

}  // namespace
}  // namespace thimble
