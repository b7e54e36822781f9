#include "platform/sdl_common/sdl_audio.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "platform/sdl_common/warn_once.h"

namespace thimble {

namespace {

constexpr int kRate = 44100;
// 12 ms: a tap's sound starts at once.
constexpr int kBufferSamples = 512;
constexpr int kMaxTaken = INT_MAX / (SdlAudio::kChannels + 1);  // keeps voice ids positive
// The music is 127 KB; the longest effect 12 KB, which decodes in a couple of milliseconds.
constexpr std::uintmax_t kStreamBytes = 64 * 1024;

int mixVolume(float volume) { return int(std::lround(std::clamp(volume, 0.0f, 1.0f) * MIX_MAX_VOLUME)); }

// Closing the device waits for SDL's audio thread to finish the buffer it is on and then to
// sleep two buffers more while they drain: 23-36 ms that a quit need not wait, since by then
// everything the game keeps is written. Closed behind, the close runs on a thread of its own
// that nothing joins; the process may end before it does, and the system takes the device
// back. A device opened again in the same process waits for the close first. Never destroyed,
// as the closing thread may outlive main().
class DeviceCloser {
public:
    static DeviceCloser& instance() {
        static DeviceCloser* closer = new DeviceCloser;
        return *closer;
    }
    void waitUntilClosed() {
        std::unique_lock lock(mutex_);
        closed_.wait(lock, [this] { return !closing_; });
    }
    void close(SdlAudio::Closing closing) {
        if (closing == SdlAudio::Closing::Now) {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            return;
        }
        {
            std::lock_guard lock(mutex_);
            closing_ = true;
        }
        std::thread([this] {
            Mix_CloseAudio();
            SDL_QuitSubSystem(SDL_INIT_AUDIO);
            std::lock_guard lock(mutex_);
            closing_ = false;
            closed_.notify_all();
        }).detach();
    }

private:
    std::mutex mutex_;
    std::condition_variable closed_;
    bool closing_ = false;
};

}  // namespace

SdlAudio::SdlAudio(std::filesystem::path sounds, Closing closing) : sounds_(std::move(sounds)), closing_(closing) {}

bool SdlAudio::open() {
    if (tried_) return open_;
    tried_ = true;
    DeviceCloser::instance().waitUntilClosed();
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        std::fprintf(stderr, "thimble: no audio (%s); playing silently\n", SDL_GetError());
        return false;
    }
    if (Mix_OpenAudio(kRate, AUDIO_S16SYS, 1, kBufferSamples) != 0) {
        std::fprintf(stderr, "thimble: no audio (%s); playing silently\n", Mix_GetError());
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    open_ = true;
    Mix_AllocateChannels(kChannels);
    return true;
}

void SdlAudio::openAhead() {
    if (!open()) return;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(sounds_, error))
        if (entry.is_regular_file(error)) stream(entry.path().filename().string());
}

SdlAudio::~SdlAudio() {
    if (!open_) return;
    Mix_HaltChannel(-1);
    Mix_HaltMusic();
    for (auto& [name, c] : clips_)
        if (c.chunk) Mix_FreeChunk(c.chunk);
    for (auto& [name, m] : streams_)
        if (m) Mix_FreeMusic(m);
    DeviceCloser::instance().close(closing_);
}

Mix_Chunk* SdlAudio::chunk(const std::string& clip) {
    auto [it, fresh] = clips_.try_emplace(clip);
    it->second.lastPlayed = ++plays_;
    if (fresh) {
        it->second.chunk = Mix_LoadWAV((sounds_ / clip).string().c_str());
        if (!it->second.chunk) warnOnce("sound not found or unreadable: " + clip);
        freeIdleClips();
    }
    return it->second.chunk;
}

bool SdlAudio::sounding(const Mix_Chunk* c) const {
    for (int channel = 0; channel < kChannels; ++channel)
        if (Mix_Playing(channel) && Mix_GetChunk(channel) == c) return true;
    return false;
}

void SdlAudio::freeIdleClips() {
    std::vector<std::map<std::string, Clip>::iterator> idle;
    size_t bytes = 0;
    for (auto it = clips_.begin(); it != clips_.end(); ++it)
        if (it->second.chunk && it->second.lastPlayed != plays_ && !sounding(it->second.chunk)) {
            idle.push_back(it);
            bytes += it->second.chunk->alen;
        }
    std::sort(idle.begin(), idle.end(), [](auto a, auto b) { return a->second.lastPlayed < b->second.lastPlayed; });
    for (auto it : idle) {
        if (bytes <= kIdleBytes) break;
        bytes -= it->second.chunk->alen;
        Mix_FreeChunk(it->second.chunk);
        clips_.erase(it);
    }
}

size_t SdlAudio::decodedBytes() const {
    size_t bytes = 0;
    for (const auto& [name, c] : clips_)
        if (c.chunk) bytes += c.chunk->alen;
    return bytes;
}

Mix_Music* SdlAudio::stream(const std::string& clip) {
    auto [it, fresh] = streams_.try_emplace(clip, nullptr);
    if (fresh) {
        std::error_code error;
        std::uintmax_t bytes = std::filesystem::file_size(sounds_ / clip, error);
        if (!error && bytes >= kStreamBytes) it->second = Mix_LoadMUS((sounds_ / clip).string().c_str());
    }
    return it->second;
}

int SdlAudio::play(const std::string& clip, bool loop, float volume) {
    if (!open()) return -1;
    // A paused stream counts as playing, as paused channels do.
    if (!Mix_PlayingMusic())
        if (Mix_Music* m = stream(clip)) return playStreamed(m, loop, mixVolume(volume));
    Mix_Chunk* c = chunk(clip);
    if (!c) return -1;
    int channel = 0;
    while (channel < kChannels && Mix_Playing(channel)) ++channel;
    if (channel == kChannels) return -1;
    Mix_Volume(channel, mixVolume(volume));
    if (Mix_PlayChannel(channel, c, loop ? -1 : 0) < 0) return -1;
    if (paused_) Mix_Pause(channel);  // a sound started in the background waits for the return
    return take(channel);
}

int SdlAudio::playStreamed(Mix_Music* music, bool loop, int volume) {
    Mix_VolumeMusic(volume);
    if (Mix_PlayMusic(music, loop ? -1 : 1) < 0) return -1;
    if (paused_) Mix_PauseMusic();
    return take(kStream);
}

int SdlAudio::take(int slot) {
    taken_[slot] = (taken_[slot] + 1) % kMaxTaken;
    return taken_[slot] * kSlots + slot;
}

int SdlAudio::slotOf(int voice) const {
    if (!open_ || voice < 0) return -1;
    int slot = voice % kSlots;
    return taken_[slot] == voice / kSlots ? slot : -1;
}

void SdlAudio::stop(int voice) {
    int slot = slotOf(voice);
    if (slot == kStream) Mix_HaltMusic();
    else if (slot >= 0) Mix_HaltChannel(slot);
}

bool SdlAudio::playing(int voice) const {
    int slot = slotOf(voice);
    if (slot == kStream) return Mix_PlayingMusic();
    return slot >= 0 && Mix_Playing(slot);
}

void SdlAudio::pauseAll(bool paused) {
    if (paused == paused_) return;
    paused_ = paused;
    if (!open_) return;  // sounds started later wait as well
    if (paused) {
        Mix_Pause(-1);
        Mix_PauseMusic();
    } else {
        Mix_Resume(-1);
        Mix_ResumeMusic();
    }
}

}  // namespace thimble
