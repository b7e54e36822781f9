/*
 * Runs a text script against the engine, line by line, and stops at the first line that does not
 * hold. runFile reads and checks the whole file, then runLine splits off the command name, looks
 * it up in the table filled at start-up and calls its function with the remaining words. A
 * function reports a failed expectation by returning text and a malformed argument through
 * ScriptArgs; an empty string and no failed argument mean the line held. Pointer commands queue
 * input on the platform and run frames so the engine sees it. One ScriptSession carries the
 * pointer, script path and depth through nested scripts.
 */
#include "platform/headless/script_runner.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <nlohmann/json.hpp>
#include <sstream>
#include <vector>

#include "platform/engine.h"
#include "platform/headless/headless_backend.h"
#include "platform/headless/play_recorder.h"
#include "platform/hit_box.h"
#include "platform/script_commands.h"
#include "platform/script_paths.h"
#include "platform/sprite_view.h"
#include "platform/state_dump.h"
#include "platform/ui.h"

namespace thimble {

namespace {

using S = ScriptSession;
using A = ScriptArgs;

constexpr double kLongestWait = 3600;       // seconds one line may run
constexpr long long kMostFrames = 216000;   // frames one line may run (an hour at 60 Hz)
constexpr double kFarthest = 10000;         // world units or pixels a coordinate may reach
constexpr int kDeepestPlay = 16;            // scripts played from scripts, a script playing itself included

// Used for failure messages alone; the stream's default of six significant digits keeps them
// short, while the comparisons use the full values.
std::string str(float v) {
    std::ostringstream s;
    s << v;
    return s.str();
}

// Frames until done or the run is asked to stop (the game quit, or a signal).
void frames(S& s, long long n) {
    for (long long i = 0; i < n && !s.engine.quitting(); ++i) s.engine.frame();
}

void push(S& s, PointerPhase phase, Vec2 world) {
    // Up ignores `world` and lifts where the pointer last was, which is why callers pass {} for
    // it. The position is kept in world units and turned into pixels at each push, so a camera
    // that moved in between is taken into account.
    if (phase != PointerPhase::Up) s.pointer = world;
    s.platform.push({phase, s.engine.camera().worldToScreen(s.pointer)});
}

// A target is "X Y" in world units, or an object path: the centre of its HitBox
// (or of its control rectangle), else its position.
std::string targetOf(Engine& e, const std::string& path, Vec2& at) {
    SceneObject* o = e.find(path);
    if (!o) return "no object at \"" + path + "\"";
    if (auto* hb = o->get<HitBox>()) at = hb->bounds().center();
    else if (auto* b = o->get<UiButton>()) at = b->rect().center();
    else at = o->position().xy();
    return "";
}

// Reads targets from the words from `i` on; a lone number left at the end is a duration.
std::string readTargets(S& s, A& a, size_t i, std::vector<Vec2>& out, double* seconds) {
    // A number out of range is noted in the arguments, not returned, so callers must test
    // a.failed() as well as the returned text before they use the points.
    while (i < a.size() && !a.failed()) {
        // Two numbers in a row are taken as a point before anything else. In "Box 2 3 1.5", Box is
        // looked up as a path, 2 3 is a point and the 1.5 left over is the duration.
        if (a.isNumber(i) && i + 1 < a.size() && a.isNumber(i + 1)) {
            out.push_back({float(a.number(i, -kFarthest, kFarthest)), float(a.number(i + 1, -kFarthest, kFarthest))});
            i += 2;
        } else if (a.isNumber(i) && i + 1 == a.size() && seconds) {
            *seconds = a.number(i, 0, kLongestWait);
            ++i;
        } else {
            // A lone number also lands here when the caller takes no duration or when more words
            // follow it, and is then looked up as an object path.
            Vec2 at;
            if (auto err = targetOf(s.engine, a.word(i), at); !err.empty()) return err;
            out.push_back(at);
            ++i;
        }
    }
    return "";
}

std::string oneTarget(S& s, A& a, PointerPhase phase, bool thenRelease) {
    std::vector<Vec2> pts;
    // An empty err with a.failed() set still returns here; runLine then reports the argument error
    // in place of the empty text.
    if (auto err = readTargets(s, a, 0, pts, nullptr); !err.empty() || a.failed()) return err;
    if (pts.size() != 1) {
        a.fail("expected one target (X Y or an object path)");
        return "";
    }
    push(s, phase, pts[0]);
    // Without a frame between them, press and release would reach the engine in the same poll.
    frames(s, 1);
    if (thenRelease) {
        push(s, PointerPhase::Up, {});
        frames(s, 1);
    }
    return "";
}

// Press at the first point and move through the others in per-frame steps; stays held.
std::string glide(S& s, A& a, size_t most) {
    std::vector<Vec2> pts;
    double seconds = -1;
    if (auto err = readTargets(s, a, 0, pts, &seconds); !err.empty() || a.failed()) return err;
    if (pts.size() < 2 || pts.size() > most) {
        a.fail(most == 2 ? "expected two targets and optional seconds" : "expected two or more targets and optional seconds");
        return "";
    }
    // The -1 tells "not given" from an authored 0. Three points without a duration take 0.5 * 2 =
    // 1 second, while a given 0 still makes one step for each leg.
    if (seconds < 0) seconds = 0.5 * double(pts.size() - 1);
    push(s, PointerPhase::Down, pts.front());
    frames(s, 1);
    float total = 0;
    // The whole length is needed first, so that time can be shared out by distance and the pointer
    // keeps one speed over long and short legs.
    for (size_t i = 1; i < pts.size(); ++i) total += distance(pts[i - 1], pts[i]);
    for (size_t i = 1; i < pts.size(); ++i) {
        // For (0,0), (3,0), (3,1) in 2 seconds the shares are 0.75 and 0.25, so the legs take 90
        // and 30 steps. When all the points coincide the total is 0, and equal shares avoid
        // dividing by it.
        float share = total > 0 ? distance(pts[i - 1], pts[i]) / total : 1.0f / float(pts.size() - 1);
        // At least one step, or a very short leg would be skipped and its end point never visited.
        int steps = std::max(1, int(std::lround(float(seconds) * share * 60.0f)));
        for (int k = 1; k <= steps; ++k) {
            // k starts at 1 because the leg's start was already sent, by the press or by the leg
            // before; at k = steps the factor is 1, the leg's end.
            push(s, PointerPhase::Move, pts[i - 1] + (pts[i] - pts[i - 1]) * (float(k) / float(steps)));
            frames(s, 1);
        }
    }
    return "";
}

// Raw input for the next frame in screen pixels, as recordings write it.
std::string input(S& s, A& a) {
    const std::string& what = a.word(0);
    if (what == "back") {
        if (a.size() != 1) a.fail("expected input back");
        else s.platform.pushBack();
        return "";
    }
    // Any unknown word becomes Up for the moment; the check that follows turns it away before the
    // phase is used.
    PointerPhase phase = what == "down" ? PointerPhase::Down : what == "move" ? PointerPhase::Move : PointerPhase::Up;
    if ((what != "down" && what != "move" && what != "up") || a.size() != 3) {
        a.fail("expected input down|move|up PX PY, or input back");
        return "";
    }
    Vec2 px{float(a.number(1, -kFarthest, kFarthest)), float(a.number(2, -kFarthest, kFarthest))};
    // These pixels go to the platform as they are, past the camera, and s.pointer is not changed.
    // A later "release" therefore lifts at the last world target, not at this point.
    if (!a.failed()) s.platform.push({phase, px});
    return "";
}

// Returns null and fills err when the path finds nothing; err is left alone on success.
SceneObject* object(S& s, A& a, std::string& err) {
    SceneObject* o = s.engine.find(a.word(0));
    if (!o) err = "no object at \"" + a.word(0) + "\"";
    return o;
}

template <class T>
T* part(S& s, A& a, std::string& err, const char* missing) {
    // A missing object and a missing component give different messages: the first comes from
    // object(), the second is the caller's `missing`.
    SceneObject* o = object(s, a, err);
    if (!o) return nullptr;
    T* t = o->get<T>();
    if (!t) err = missing;
    return t;
}

std::string expectActive(S& s, A& a) {
    bool want = a.choice(1, "true", "false");
    if (a.failed()) return "";
    SceneObject* o = s.engine.find(a.word(0));
    if (!o) return want ? "no object at \"" + a.word(0) + "\"" : "";
    return o->activeInHierarchy() == want ? "" : std::string("it is ") + (want ? "hidden" : "shown");
}

std::string expectHitbox(S& s, A& a) {
    bool want = a.choice(1, "on", "off");
    std::string err;
    // When an argument was malformed the lookup is skipped and err stays empty, so this returns ""
    // and runLine shows the argument error. The position, rotation and drawing checks do the same.
    auto* hb = a.failed() ? nullptr : part<HitBox>(s, a, err, "it has no HitBox");
    if (!hb) return err;
    return hb->enabled == want ? "" : std::string("its HitBox is ") + (hb->enabled ? "on" : "off");
}

std::string expectSetting(S& s, A& a) {
    auto& store = s.engine.settings();
    const std::string& key = a.word(0);
    // Handled before the number is read, since "absent" would otherwise be refused as a malformed
    // integer.
    if (a.word(1) == "absent") return store.HasKey(key) ? "it holds " + std::to_string(store.GetInt(key)) : "";
    long long want = a.integer(1, INT32_MIN, INT32_MAX);
    if (a.failed()) return "";
    // A missing key fails by itself, so whatever GetInt gives for one cannot pass as a match.
    if (!store.HasKey(key)) return "it is absent";
    return store.GetInt(key) == want ? "" : "it holds " + std::to_string(store.GetInt(key));
}

std::string expectPosition(S& s, A& a) {
    double x = a.number(1, -kFarthest, kFarthest), y = a.number(2, -kFarthest, kFarthest);
    double tol = a.size() == 4 ? a.number(3, 0, kFarthest) : 0.01;
    std::string err;
    SceneObject* o = a.failed() ? nullptr : object(s, a, err);
    if (!o) return err;
    Vec3 p = o->position();
    // Each axis is compared by itself, so the tolerance is a square and not a circle, and z is not
    // looked at. With 0.01, wanting 1 2 accepts 1.005 1.995.
    if (std::fabs(p.x - x) <= tol && std::fabs(p.y - y) <= tol) return "";
    return "it is at " + str(p.x) + " " + str(p.y);
}

std::string expectRotation(S& s, A& a) {
    double z = a.number(1, -kFarthest, kFarthest);
    double tol = a.size() == 3 ? a.number(2, 0, 360) : 0.01;
    std::string err;
    SceneObject* o = a.failed() ? nullptr : object(s, a, err);
    if (!o) return err;
    float got = o->rotation().z;
    // The two angles are subtracted first and the difference wrapped, so the tolerance applies to
    // what is left after wrapping and not to the raw numbers.
    return std::fabs(wrapDegrees(got - float(z))) <= tol ? "" : "it is turned " + str(got);
}

std::string expectLayer(S& s, A& a) {
    std::string err;
    SceneObject* o = object(s, a, err);
    if (!o) return err;
    const std::string* layer = nullptr;
    // An object with both components is judged by its SpriteView.
    if (auto* sv = o->get<SpriteView>()) layer = &sv->sortingLayer;
    else if (auto* canvas = o->get<UiCanvas>()) layer = &canvas->sortingLayer;
    if (!layer) return "it has no SpriteView or UiCanvas";
    return *layer == a.word(1) ? "" : "it is on " + *layer;
}

std::string expectTint(S& s, A& a) {
    std::string want = "#" + a.word(1);  // written without its '#', which starts a comment
    // Upper case, because the comparison below is between strings: "ff6f61" becomes "#FF6F61" and,
    // with the opaque alpha added, "#FF6F61FF".
    for (char& ch : want) ch = char(std::toupper(static_cast<unsigned char>(ch)));
    bool digits = std::all_of(want.begin() + 1, want.end(), [](char c) { return std::isxdigit(static_cast<unsigned char>(c)); });
    if (!digits || (want.size() != 7 && want.size() != 9)) {
        a.fail("expected a colour as RRGGBB or RRGGBBAA, got \"" + a.word(1) + "\"");
        return "";
    }
    if (want.size() == 7) want += "FF";
    std::string err;
    auto* sv = part<SpriteView>(s, a, err, "it has no SpriteView");
    if (!sv) return err;
    return hex(sv->tint) == want ? "" : "it is tinted " + hex(sv->tint);
}

std::string expectDrawing(S& s, A& a) {
    bool want = a.choice(1, "true", "false");
    std::string err;
    auto* sv = a.failed() ? nullptr : part<SpriteView>(s, a, err, "it has no SpriteView");
    if (!sv) return err;
    return sv->drawing == want ? "" : std::string("it is ") + (sv->drawing ? "drawn" : "not drawn");
}

std::string expectText(S& s, A& a) {
    std::string err;
    auto* t = part<UiText>(s, a, err, "it has no UiText");
    if (!t) return err;
    return t->text == a.rest(1) ? "" : "it says \"" + t->text + "\"";
}

std::string expectSound(S& s, A& a) {
    // SoundRecord is a base beside AudioDevice, so a dynamic cast is needed to reach it from the
    // device. A device that keeps no record gives null, and the expectation fails instead of
    // passing unchecked.
    auto* audio = dynamic_cast<const SoundRecord*>(&s.engine.audio());
    if (!audio) return "no recorded audio";
    for (auto& p : audio->played())
        if (p.clip == a.word(0)) return "";
    return "it was never played";
}

std::string expectCount(S& s, A& a) {
    long long want = a.integer(1, 0, INT32_MAX);
    if (a.failed()) return "";
    long long n = 0;
    // The test counts as 0 or 1. Objects already marked destroyed can still be visited, so they
    // are left out here.
    s.engine.forEachObject([&](SceneObject& x) { n += x.name() == a.word(0) && !x.destroyed(); });
    return n == want ? "" : "there are " + std::to_string(n);
}

std::string expectTimescale(S& s, A& a) {
    double want = a.number(0, 0, 1000);
    if (a.failed()) return "";
    float now = s.engine.time().timeScale;
    // A small tolerance is needed because the scale is a float and the wanted value a double: 0.1
    // differs between the two by about 1.5e-9.
    return std::fabs(now - want) < 1e-6 ? "" : "it is " + str(now);
}

std::string expectUrl(S& s, A& a) {
    for (auto& u : s.platform.opened())
        if (u == a.word(0)) return "";
    return "it was never opened";
}

std::string expectUrls(S& s, A& a) {
    auto wanted = size_t(a.integer(0, 0, 1000000));
    if (a.failed()) return "";
    size_t n = s.platform.opened().size();
    return n == wanted ? "" : std::to_string(n) + " links were opened";
}

// The file a line names, in the folder of the script whose line it is.
std::string fileOf(S& s, A& a, std::filesystem::path& file) { return pathInScriptFolder(scriptFolder(s.script), a.word(0), file); }

std::string screenshot(S& s, A& a) {
    std::filesystem::path file;
    // The name is checked even when screenshots are off, so a bad path fails the script in both
    // modes.
    if (std::string why = fileOf(s, a, file); !why.empty()) return why;
    if (!s.screenshots) return "";
    std::error_code ignored;  // a missing folder is made; any other fault shows in the save
    std::filesystem::create_directories(file.parent_path(), ignored);
    // Saves the draw list of the frame already finished; no new frame runs, so taking a picture
    // does not change the play.
    return s.engine.renderer().savePng(s.engine.lastFrame(), file.string()) ? "" : "could not write " + file.string();
}

std::string dump(S& s, A& a) {
    std::filesystem::path file;
    if (std::string why = fileOf(s, a, file); !why.empty()) return why;
    std::string err;
    return dumpState(s.engine, file, err) ? "" : err;
}

// Declared ahead because play and runFile call each other.
ScriptResult runFile(S& session, const std::filesystem::path& file);

// Another script's lines in this session, its path taken from the folder of the script
// that plays it; its options line is only a comment here.
std::string play(S& s, A& a) {
    // A script that plays itself would otherwise recurse until the stack ran out.
    if (s.depth >= kDeepestPlay) return "scripts play each other more than " + std::to_string(kDeepestPlay) + " deep";
    // runFile overwrites s.script with the file it runs, so the caller's path is kept here and put
    // back afterwards. Without that, the caller's later file names would be looked up in the
    // played script's folder.
    std::filesystem::path caller = s.script, file;
    if (std::string why = fileOf(s, a, file); !why.empty()) return why;
    ++s.depth;
    ScriptResult r = runFile(s, file);
    --s.depth;
    s.script = caller;
    // The inner failure already names its own file and line, and the caller's runFile puts its own
    // in front, so the message shows the chain of scripts.
    return r.ok ? "" : r.failure;
}

// The lambda runs while the program's static objects are set up, which fills the command table
// before a script can ask for it; the bool exists just to trigger that.
[[maybe_unused]] const bool registered = [] {
    // The two counts in an entry are the least and most words after the command's name. runLine
    // checks them before the call, so a function may read its required words without testing
    // size(), but must test it for optional ones.
    const ScriptCommand commands[] = {
        {"wait", "SECONDS", "runs that many seconds of 60 Hz frames (at least one)", 1, 1,
         [](S& s, A& a) {
             double secs = a.number(0, 0, kLongestWait);
             // 0.5 seconds gives 30 frames; 0 rounds to no frames and is raised to 1, so a wait
             // lets the engine run at least once.
             if (!a.failed()) frames(s, std::max(1L, std::lround(float(secs) * 60.0f)));
             return std::string();
         }},
        {"frames", "N", "runs N frames", 1, 1,
         [](S& s, A& a) {
             long long n = a.integer(0, 0, kMostFrames);
             if (!a.failed()) frames(s, n);
             return std::string();
         }},
        {"frame", "[SECONDS]", "runs one frame of SECONDS (1/60 unless given)", 0, 1,
         [](S& s, A& a) {
             double secs = a.size() ? a.number(0, 0, 1) : HeadlessPlatform::kFrameSeconds;
             if (a.failed()) return std::string();
             // The length holds for one frame alone, so it must be set right before the frame
             // runs. Recordings rely on this line to step time as the recorded run did.
             s.platform.setNextFrameSeconds(float(secs));
             frames(s, 1);
             return std::string();
         }},
        {"input", "down|move|up PX PY | back", "input for the next frame, in screen pixels, without running it", 1, 3, input},
        {"press", "TARGET", "pointer down, one frame", 1, 2, [](S& s, A& a) { return oneTarget(s, a, PointerPhase::Down, false); }},
        {"move", "TARGET", "pointer move, one frame", 1, 2, [](S& s, A& a) { return oneTarget(s, a, PointerPhase::Move, false); }},
        {"tap", "TARGET", "press and release, a frame each", 1, 2, [](S& s, A& a) { return oneTarget(s, a, PointerPhase::Down, true); }},
        {"release", "", "pointer up where it is, one frame", 0, 0,
         [](S& s, A&) {
             push(s, PointerPhase::Up, {});
             frames(s, 1);
             return std::string();
         }},
        {"drag", "A B [SECONDS]", "press at A and move to B over SECONDS (0.5); stays held", 2, 5,
         [](S& s, A& a) { return glide(s, a, 2); }},
        {"path", "A B C ... [SECONDS]", "press at A and move through each point, SECONDS (0.5 a leg); stays held", 2, kAnyCount,
         [](S& s, A& a) { return glide(s, a, kAnyCount); }},
        {"click", "CONTROL", "press and release at the centre of a shown UI control", 1, 1,
         [](S& s, A& a) {
             SceneObject* o = s.engine.find(a.word(0));
             // Stricter than "tap", which presses the middle of any object it finds: here the
             // object must hold a UiButton and be shown, so a hidden control fails the line
             // instead of being pressed unnoticed.
             UiButton* b = o ? o->get<UiButton>() : nullptr;
             if (!b) return "no control at \"" + a.word(0) + "\"";
             if (!o->activeInHierarchy()) return "control \"" + a.word(0) + "\" is hidden";
             // The release below goes to this same centre even if the control moves during the
             // frame, because push keeps the pressed position.
             push(s, PointerPhase::Down, b->rect().center());
             frames(s, 1);
             push(s, PointerPhase::Up, {});
             frames(s, 1);
             return std::string();
         }},
        {"back", "", "the back key, one frame", 0, 0,
         [](S& s, A&) {
             s.platform.pushBack();
             frames(s, 1);
             return std::string();
         }},
        {"screen", "W H", "the screen's size in pixels from now on (1200 x 800 unless set)", 2, 2,
         [](S& s, A& a) {
             long long w = a.integer(0, 16, 8192), h = a.integer(1, 16, 8192);
             if (a.failed()) return std::string();
             s.engine.renderer().resize({float(w), float(h)});
             // No frame runs in this command, so the engine is told at once; the next line may
             // already turn a world target into pixels.
             s.engine.refitBetweenFrames();
             return std::string();
         }},
        {"network", "0|1|2", "sets network reachability (none, carrier data, local network)", 1, 1,
         [](S& s, A& a) {
             long long n = a.integer(0, 0, 2);
             if (!a.failed()) s.engine.setNetworkOverride(int(n));
             return std::string();
         }},
        {"expect scene", "N", "the active scene's build index", 1, 1,
         [](S& s, A& a) {
             long long want = a.integer(0, 0, 999);
             return a.failed() || s.engine.activeScene() == want ? "" : "scene is " + std::to_string(s.engine.activeScene());
         }},
        {"expect active", "PATH true|false", "shown in the hierarchy (a missing object counts as false)", 2, 2, expectActive},
        {"expect hitbox", "PATH on|off", "the HitBox's enabled flag", 2, 2, expectHitbox},
        {"expect setting", "KEY VALUE|absent", "the settings store", 2, 2, expectSetting},
        {"expect log", "TEXT", "a log line equal to TEXT was written", 1, kAnyCount,
         [](S& s, A& a) { return s.engine.log().contains(a.rest(0)) ? "" : "no such log line"; }},
        {"expect nolog", "TEXT", "no log line equal to TEXT was written", 1, kAnyCount,
         [](S& s, A& a) { return s.engine.log().contains(a.rest(0)) ? "the line was logged" : ""; }},
        {"expect position", "PATH X Y [TOL]", "world position, within TOL (0.01)", 3, 4, expectPosition},
        {"expect rotation", "PATH Z [TOL]", "world z rotation in degrees, within TOL (0.01)", 2, 3, expectRotation},
        {"expect layer", "PATH NAME", "a SpriteView's or a UiCanvas's sorting layer", 2, 2, expectLayer},
        {"expect tint", "PATH RRGGBB[AA]", "a SpriteView's tint (no '#')", 2, 2, expectTint},
        {"expect drawing", "PATH true|false", "a SpriteView's drawing flag", 2, 2, expectDrawing},
        {"expect text", "PATH TEXT", "a UiText's text", 2, kAnyCount, expectText},
        {"expect sound", "CLIP", "the clip was played", 1, 1, expectSound},
        {"expect count", "NAME N", "how many objects of that name exist", 2, 2, expectCount},
        {"expect timescale", "X", "the global time scale (0 while the game is paused)", 1, 1, expectTimescale},
        {"expect url", "URL", "the link was opened", 1, 1, expectUrl},
        {"expect urls", "N", "how many links were opened", 1, 1, expectUrls},
        {"screenshot", "FILE.png", "the current frame as a PNG", 1, 1, screenshot},
        {"dump", "FILE.json", "the whole state as JSON", 1, 1, dump},
        {"play", "FILE", "runs that script's lines here (FILE beside this script); its options line is a comment", 1, 1, play},
    };
    for (const ScriptCommand& c : commands) registerScriptCommand(c);
    return true;
}();

std::vector<std::string> split(const std::string& line) {
    std::vector<std::string> out;
    // Splits at any whitespace and knows no quotes, so a name with a blank in it arrives as two
    // words, and runs of blanks are lost.
    std::istringstream in(line);
    std::string w;
    while (in >> w) out.push_back(w);
    return out;
}

// Why the line does not hold, or "" when it does.
std::string runLine(S& session, std::vector<std::string> words) {
    // A two-word name ("expect scene") before a one-word one ("ad").
    size_t used = 2;
    // The words must not be empty, which runFile sees to by skipping blank lines.
    const ScriptCommand* cmd = words.size() >= 2 ? findScriptCommand(words[0] + " " + words[1]) : nullptr;
    if (!cmd) {
        used = 1;
        cmd = findScriptCommand(words[0]);
    }
    if (!cmd) {
        // For an unknown expectation both words are named, since "expect" by itself would not tell
        // which one is meant.
        std::string name = words[0] == "expect" && words.size() >= 2 ? words[0] + " " + words[1] : words[0];
        return "unknown command \"" + name + "\" (thimble --script-help lists them)";
    }
    ScriptArgs args(std::vector<std::string>(words.begin() + std::ptrdiff_t(used), words.end()));
    if (args.size() < cmd->minArgs || args.size() > cmd->maxArgs)
        return "expected " + cmd->name + (cmd->shape.empty() ? "" : " " + cmd->shape);
    std::string why = cmd->run(session, args);
    // An argument error wins over the returned text: what a function found after misreading its
    // arguments says nothing about the game.
    return args.failed() ? args.error() : why;
}

ScriptResult runFile(S& session, const std::filesystem::path& file) {
    std::error_code error;
    // Asked before opening, because on some systems a folder can be opened as a stream and fails
    // only when read. The error_code form returns false where the other would throw.
    if (!std::filesystem::is_regular_file(file, error)) return {false, file.string() + ": is not a readable file"};
    // Binary keeps the bytes as they are on disk; translated line ends could upset the check over
    // a recording's text.
    std::ifstream whole(file, std::ios::binary);
    if (!whole) return {false, file.string() + ": cannot be opened"};
    // Read whole before any line runs, so that a recording can be checked down to its end line
    // first.
    const std::string text{std::istreambuf_iterator<char>(whole), std::istreambuf_iterator<char>()};
    if (whole.bad()) return {false, file.string() + ": could not be read to the end"};
    // A damaged recording would replay to some other state; none of it runs.
    if (std::string why = recordingProblem(text); !why.empty()) return {false, file.string() + ": a damaged recording: " + why};
    std::istringstream in(text);
    // Must be set before the first line, since file names in the lines are resolved from this
    // path's folder.
    session.script = file;
    std::string line;
    int number = 0;
    while (std::getline(in, line)) {
        ++number;
        // Everything from the first '#' on is dropped, wherever it stands, so a recording's
        // options, mark and end lines come out empty and are skipped.
        size_t hash = line.find('#');
        std::vector<std::string> words = split(hash == std::string::npos ? line : line.substr(0, hash));
        if (words.empty()) continue;
        std::string why = runLine(session, std::move(words));
        // The first failing line ends the script, with the file, the line's number and its full
        // text, comment included, in front of the reason.
        if (!why.empty()) return {false, file.string() + ":" + std::to_string(number) + ": " + line + ": " + why};
        // A quit ends the script as if its last line had been reached, so expectations after it
        // are not run. When the script was played by another, the caller stops at this same test.
        if (session.engine.quitting()) break;
    }
    return {};
}

}  // namespace

std::string scriptHelp() {
    std::string out;
    for (const auto& [name, c] : scriptCommands()) out += name + (c.shape.empty() ? "" : " " + c.shape) + "\n    " + c.help + "\n";
    return out;
}

ScriptResult runScript(Engine& engine, HeadlessPlatform& platform, const std::filesystem::path& file, bool screenshots) {
    // One session serves the whole run, scripts played from this one included, so a pointer
    // pressed in one script is still held in the next.
    ScriptSession session{engine, platform};
    session.screenshots = screenshots;
    return runFile(session, file);
}

bool dumpState(Engine& engine, const std::filesystem::path& file, std::string& error) {
    nlohmann::json j = stateJson(engine);
    // The list is there even when the device keeps no record, so readers of the dump find an empty
    // array and not a missing key. Clips stand in the order played, repeats included.
    auto& sounds = j["sounds"] = nlohmann::json::array();
    if (auto* audio = dynamic_cast<const SoundRecord*>(&engine.audio()))
        for (auto& p : audio->played()) sounds.push_back(p.clip);
    std::ofstream out(file);
    out << j.dump(1) << "\n";
    // Closed before the test, because buffered text may reach the disk only now and a full disk
    // would show up in the stream's state no earlier.
    out.close();
    if (!out) error = "cannot write " + file.string();
    return bool(out);
}

}  // namespace thimble
