/*
 * Plays sound clips on a fixed set of mixer channels, reading each clip at its first play and
 * keeping it until the object goes. play() packs the channel and its count into one voice id,
 * which stop() and playing() take apart again through channelOf(). If no device opens, open_ stays
 * false and the calls do nothing.
 */
#include "platform/sdl/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdio>

#include "platform/sdl/warn_once.h"

namespace thimble {

namespace {

constexpr int kRate = 44100;
constexpr int kMaxTaken = INT_MAX / SdlAudio::kChannels;  // keeps voice ids positive

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path sounds) : sounds_(std::move(sounds)) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "thimble: no audio (%s); playing silently\n", SDL_GetError());
        return;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, 1024) != 0) {
        std::fprintf(stderr, "thimble: no audio (%s); playing silently\n", Mix_GetError());
        // The destructor skips its work while open_ is false, so the subsystem is given back here.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    // Channels stop before their chunks are freed, and the chunks go before the mixer closes.
    Mix_HaltChannel(-1);
    for (auto& [name, c] : chunks_)
        if (c) Mix_FreeChunk(c);
    Mix_CloseAudio();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    // A clip that failed keeps its nullptr entry, so later plays do not go back to the disk.
    auto [it, fresh] = chunks_.try_emplace(clip, nullptr);
    if (fresh) {
        it->second = Mix_LoadWAV((sounds_ / clip).string().c_str());
        if (!it->second) warnOnce("sound not found or unreadable: " + clip);
    }
    return it->second;
}

int SdlAudio::play(const std::string& clip, bool loop, float volume) {
    if (!open_) return -1;
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    // Paused channels count as playing, so a paused sound keeps its channel.
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return -1;
    Mix_Volume(channel, int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return -1;
    if (paused_) Mix_Pause(channel);  // a sound started in the background waits for the return
    // Counted only once the sound has started. The first play on channel 5 returns 1 * 32 + 5 =
    // 37, which channelOf() splits into channel 37 % 32 = 5 and count 37 / 32 = 1; the next play
    // there returns 69, and 37 is stale.
    taken_[channel] = (taken_[channel] + 1) % kMaxTaken;
    return taken_[channel] * kChannels + channel;
}

int SdlAudio::channelOf(int voice) const {
    if (!open_ || voice < 0) return -1;
    int channel = voice % kChannels;
    return taken_[channel] == voice / kChannels ? channel : -1;
}

void SdlAudio::stop(int voice) {
    int channel = channelOf(voice);
    if (channel >= 0) Mix_HaltChannel(channel);
}

bool SdlAudio::playing(int voice) const {
    int channel = channelOf(voice);
    return channel >= 0 && Mix_Playing(channel);
}

void SdlAudio::pauseAll(bool paused) {
    if (!open_ || paused == paused_) return;
    paused_ = paused;
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace thimble
