/*
 * Writes a running game's input, network and frame times as script lines, and checks such a text
 * for damage. frameSeconds closes the frame gathered so far and opens the next; pollInput and
 * probeNetwork add to the open one, and writeFrame turns it into lines that end with a frame line.
 * Lines go through put, which feeds the running check, except the end line, which states that
 * check and so cannot be part of it. The real platform is asked before the mutex is taken, so a
 * slow answer does not hold up another thread.
 */
#include "platform/headless/play_recorder.h"

#include <charconv>
#include <cstdio>

#include "platform/headless/headless_backend.h"

namespace thimble {

namespace {

constexpr std::string_view kMark = "# Recorded play: ";  // the second line of every recording
constexpr std::string_view kEnd = "# end ";

std::string endLine(long long frames, const std::string& check) {
    return std::string(kEnd) + std::to_string(frames) + " frames, check " + check;
}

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
        // Both start equal, so no network line is written until the value differs from the one in
        // the options.
        network_ = written_ = real_.probeNetwork();
        options += " --network " + std::to_string(network_);
    }
    put("# options: " + options);
    put(std::string(kMark) + "`thimble --headless --script " + file.filename().string() + "` replays it.");
}

PlayRecorder::~PlayRecorder() {
    std::lock_guard lock(mutex_);
    // The last frame has no later frameSeconds call to close it, so it is written here, before the
    // end line counts it.
    writeFrame();
    out_ << endLine(frames_, check_.hex()) << "\n";
}

void PlayRecorder::put(const std::string& line) {
    out_ << line << "\n";
    check_.add(line);
    check_.add("\n");
}

std::string recordingProblem(std::string_view text) {
    // With no newline at all, find gives npos and the sum wraps to 0, which the next line takes as
    // "not a recording".
    const std::size_t second = text.find('\n') + 1;
    if (second == 0 || text.substr(second, kMark.size()) != kMark) return "";
    if (text.empty() || text.back() != '\n') return "it is cut short: its last line is cut off";
    // The search starts before the final newline, so it finds the one that ends the line before
    // the last.
    const std::size_t last = text.rfind('\n', text.size() - 2) + 1;
    const std::string_view end = text.substr(last, text.size() - 1 - last);
    if (end.substr(0, kEnd.size()) != kEnd) {
        return text.find(std::string("\n") + std::string(kEnd)) == std::string_view::npos
                   ? "it is cut short: it has no end line"
                   : "lines follow its end line";
    }
    const std::string_view body = text.substr(0, last);
    long long frames = 0;
    // The body ends in a newline, so the last step puts `at` at body.size() and the loop stops.
    for (std::size_t at = 0; at < body.size(); at = body.find('\n', at) + 1) {
        frames += body.substr(at, 6) == "frame " || body.substr(at, 6) == "frame\n";
    }
    // from_chars leaves -1 in place when no number can be read, and the test below catches that.
    long long stated = -1;
    const std::string_view number = end.substr(kEnd.size());
    std::from_chars(number.data(), number.data() + number.size(), stated);
    const std::string start = endLine(stated, "");
    if (stated < 0 || end.substr(0, start.size()) != start) return "its end line is not \"# end N frames, check HEX\"";
    if (stated != frames) return "it states " + std::to_string(stated) + " frames but holds " + std::to_string(frames);
    // Rebuilding the whole end line and comparing it also turns away extra text after the check.
    if (end != endLine(stated, contentCheck(body))) return "its lines were changed: the check over them does not match";
    return "";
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
    // Before the first frameSeconds call there is no frame to write; input gathered by then stays
    // and goes out with the first one.
    if (seconds_ < 0) return;
    // The network as the frame saw it must hold before the frame runs in the replay.
    if (network_ != written_) put("network " + std::to_string(network_));
    written_ = network_;
    // Input lines come before their frame line because the replay queues them and the frame line
    // then runs the frame: "input down 600 400", then "frame 0.0166666675".
    for (const std::string& line : input_) put(line);
    put("frame " + exact(seconds_));
    ++frames_;
    out_.flush();  // a crash keeps every frame before it
    input_.clear();
    seconds_ = -1;
}

}  // namespace thimble
