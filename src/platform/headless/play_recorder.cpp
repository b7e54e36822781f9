#include "platform/headless/play_recorder.h"

#include <cstdio>

#include "platform/headless/headless_backend.h"

namespace thimble {

namespace {

// Nine significant digits read back as the very same float.
std::string exact(float v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", double(v));
    return buf;
}

const char* phaseName(PointerPhase p) {
    switch (p) {
        case PointerPhase::Down: return "down";
        case PointerPhase::Move: return "move";
        case PointerPhase::Up: return "up";
    }
    return "";
}

}  // namespace

PlayRecorder::PlayRecorder(Platform& real, const Renderer& renderer, const std::filesystem::path& file,
                           std::string options, bool networkFromPlatform)
    : real_(real), renderer_(renderer), out_(file) {
    if (networkFromPlatform) {
        network_ = written_ = real_.probeNetwork();
        options += " --network " + std::to_string(network_);
    }
    out_ << "# options: " << options << "\n"
         << "# Recorded play: `thimble --headless --script " << file.filename().string() << "` replays it.\n";
}

PlayRecorder::~PlayRecorder() {
    std::lock_guard lock(mutex_);
    writeFrame();
}

float PlayRecorder::frameSeconds() {
    float s = real_.frameSeconds();
    std::lock_guard lock(mutex_);
    writeFrame();
    seconds_ = s;
    return s;
}

FrameInput PlayRecorder::pollInput() {
    FrameInput in = real_.pollInput();
    Vec2 screen = renderer_.screenSize();
    std::lock_guard lock(mutex_);
    // The replay's screen takes this one's size, so pixels and anchored controls match.
    if (screen != writtenScreen_) {
        input_.push_back("screen " + std::to_string(int(screen.x)) + " " + std::to_string(int(screen.y)));
        writtenScreen_ = screen;
    }
    for (const PointerEvent& e : in.pointer) {
        Vec2 px = e.screen;
        input_.push_back(std::string("input ") + phaseName(e.phase) + " " + exact(px.x) + " " + exact(px.y));
    }
    if (in.back) input_.push_back("input back");
    return in;
}

int PlayRecorder::probeNetwork() {
    int reach = real_.probeNetwork();
    std::lock_guard lock(mutex_);
    network_ = reach;
    return reach;
}

void PlayRecorder::writeFrame() {
    if (seconds_ < 0) return;
    // The network as the frame saw it must hold before the frame runs in the replay.
    if (network_ != written_) out_ << "network " << network_ << "\n";
    written_ = network_;
    for (const std::string& line : input_) out_ << line << "\n";
    out_ << "frame " << exact(seconds_) << "\n";
    out_.flush();  // a crash keeps every frame before it
    input_.clear();
    seconds_ = -1;
}

}  // namespace thimble
