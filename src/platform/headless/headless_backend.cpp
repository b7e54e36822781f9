/*
 * Stands in for screen, sound device and platform by keeping in memory what it was given, and
 * hands queued input and time to the engine. Sounds get voice numbers and an entry in the record,
 * and input gathered between polls leaves in one piece.
 */
#include "platform/headless/headless_backend.h"

#include <algorithm>
#include <cstdio>

namespace thimble {

bool HeadlessRenderer::savePng(const DrawList& frame, const std::string& file) {
    if (!png_) {
        std::fprintf(stderr, "no PNG renderer in this build; %s not written\n", file.c_str());
        return false;
    }
    if (png_->screenSize() != screen_) png_->resize(screen_);
    return png_->savePng(frame, file);
}

int RecordedAudio::play(const std::string& clip, bool loop, float volume) {
    int voice = device_.play(clip, loop, volume);
    played_.push_back({clip, loop, volume, voice});
    return voice;
}

int HeadlessAudio::play(const std::string& clip, bool loop, float volume) {
    int voice = next_++;
    played_.push_back({clip, loop, volume, voice});
    // A voice that does not loop is not entered, so playing() is false for it from the start.
    if (loop) loops_.push_back(voice);
    return voice;
}

void HeadlessAudio::stop(int voice) { std::erase(loops_, voice); }

bool HeadlessAudio::playing(int voice) const {
    return std::find(loops_.begin(), loops_.end(), voice) != loops_.end();
}

std::vector<std::string> HeadlessAudio::looping() const {
    std::vector<std::string> out;
    for (auto& p : played_)
        if (playing(p.voice)) out.push_back(p.clip);
    return out;
}

float HeadlessPlatform::frameSeconds() {
    float s = next_;
    // A length set for one frame is used up here, and later frames fall back to 60 Hz.
    next_ = kFrameSeconds;
    return s;
}

FrameInput HeadlessPlatform::pollInput() {
    FrameInput in = std::move(pending_);
    pending_ = {};
    return in;
}

}  // namespace thimble
