/*
 * Feeds made-up SDL events through SDL's own queue into a DesktopPlatform and checks the input and
 * the audio pauses that come out. Small builders make the events and the expected results, a table
 * pairs the two, and one parameterised test pushes a row's events, polls once and compares. The
 * queue is shared by the whole process, so that test empties it with a first poll. A separate test
 * covers the quit request, which no row may raise.
 */
#include "platform/sdl/desktop_platform.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <memory>
#include <ostream>
#include <vector>

#include "platform/sdl/desktop_backend.h"
#include "platform/sdl_common/sdl_renderer.h"

namespace thimble {
namespace {

// Plays nothing; it keeps each pauseAll argument in call order, so a test can tell a pause
// followed by a resume, {true, false}, from a lone pause, {true}.
class PauseRecorder : public AudioDevice {
public:
    int play(const std::string&, bool, float) override { return -1; }
    void stop(int) override {}
    bool playing(int) const override { return false; }
    void pauseAll(bool paused) override { pauses.push_back(paused); }
    std::vector<bool> pauses;
};

constexpr SDL_TouchID kScreen = 7;

// `which` names the device: 0 stands for an ordinary mouse here, while SDL_TOUCH_MOUSEID marks an
// event SDL derived from a touch, and the platform has to tell the two apart.
SDL_Event mouseButton(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.x = x;
    e.button.y = y;
    return e;
}
SDL_Event mouseDown(int x, int y) { return mouseButton(SDL_MOUSEBUTTONDOWN, x, y); }
SDL_Event mouseUp(int x, int y) { return mouseButton(SDL_MOUSEBUTTONUP, x, y); }
SDL_Event mouseMove(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}
// What SDL makes up from a touch, sent just before each finger event.
SDL_Event touchMouse(Uint32 type, int x, int y) { return mouseButton(type, x, y, SDL_TOUCH_MOUSEID); }

// SDL gives finger positions as fractions of the window, so x and y run from 0 to 1 here, while
// the mouse builders take pixels. fingerDown(1, 0.125f, 0.125f) is expected at 0.125 * 1200 = 150
// and 0.125 * 800 = 100.
SDL_Event finger(Uint32 type, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = kScreen;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}
SDL_Event fingerDown(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERDOWN, id, x, y); }
SDL_Event fingerMove(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERMOTION, id, x, y); }
SDL_Event fingerUp(SDL_FingerID id, float x, float y) { return finger(SDL_FINGERUP, id, x, y); }

// Focus, minimise and restore share the one type SDL_WINDOWEVENT and differ in window.event,
// unlike the background and foreground events, which are types of their own and come from app().
SDL_Event window(SDL_WindowEventID what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}
SDL_Event app(Uint32 type) {
    SDL_Event e{};
    e.type = type;
    return e;
}
SDL_Event key(Uint32 type, SDL_Keycode sym) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.sym = sym;
    return e;
}

PointerEvent down(float x, float y) { return {PointerPhase::Down, {x, y}}; }
PointerEvent moved(float x, float y) { return {PointerPhase::Move, {x, y}}; }
PointerEvent up(float x, float y) { return {PointerPhase::Up, {x, y}}; }
FingerEvent other(long long id, PointerPhase phase, float x, float y) { return {id, phase, {x, y}}; }

// Rows are filled by position, so a row that sets a later field must spell out the ones before it:
// the row with multi-touch off writes false, {}, {} just to reach its last value. A new field
// belongs at the end with a default, or the existing rows shift.
struct InputCase {
    const char* name;
    std::vector<SDL_Event> events;
    std::vector<PointerEvent> pointer;
    bool back = false;
    std::vector<bool> pauses;
    std::vector<FingerEvent> fingers;  // the other fingers reported
    bool multiTouch = true;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in InputCase's namespace;
// without it a failing parameter is printed as raw bytes.
void PrintTo(const InputCase& c, std::ostream* os) { *os << c.name; }

// The offscreen window is 1200 x 800 pixels, so finger (0.5, 0.5) is pixel (600, 400).
const InputCase kCases[] = {
    {"a mouse drag",
     {mouseMove(5, 5), mouseDown(100, 200), mouseMove(150, 250), mouseUp(160, 260)},
     {down(100, 200), moved(150, 250), up(160, 260)}},
    {"a touch is seen once, not again as a mouse",
     {touchMouse(SDL_MOUSEBUTTONDOWN, 601, 401), fingerDown(1, 0.5f, 0.5f), mouseMove(611, 401, SDL_TOUCH_MOUSEID),
      touchMouse(SDL_MOUSEBUTTONUP, 301, 601), fingerUp(1, 0.25f, 0.75f)},
     {down(600, 400), up(300, 600)}},
    {"a second finger neither takes over nor ends the drag",
     {fingerDown(1, 0.125f, 0.125f), fingerDown(2, 0.875f, 0.875f), fingerMove(2, 0.75f, 0.75f),
      fingerMove(1, 0.25f, 0.25f), fingerUp(2, 0.75f, 0.75f), fingerMove(1, 0.375f, 0.375f),
      fingerUp(1, 0.375f, 0.375f)},
     {down(150, 100), moved(300, 200), moved(450, 300), up(450, 300)},
     false,
     {},
     {other(2, PointerPhase::Down, 1050, 700), other(2, PointerPhase::Move, 900, 600),
      other(2, PointerPhase::Up, 900, 600)}},
    {"with multi-touch off a second finger is not reported at all",
     {fingerDown(1, 0.125f, 0.125f), fingerDown(2, 0.875f, 0.875f), fingerMove(2, 0.75f, 0.75f),
      fingerMove(1, 0.25f, 0.25f), fingerUp(2, 0.75f, 0.75f), fingerUp(1, 0.25f, 0.25f)},
     {down(150, 100), moved(300, 200), up(300, 200)},
     false,
     {},
     {},
     false},
    {"a finger still down when the first lifts does not become the pointer",
     {fingerDown(1, 0.5f, 0.5f), fingerDown(2, 0.1f, 0.1f), fingerUp(1, 0.5f, 0.5f), fingerMove(2, 0.2f, 0.2f),
      fingerUp(2, 0.2f, 0.2f)},
     {down(600, 400), up(600, 400)},
     false,
     {},
     {other(2, PointerPhase::Down, 120, 80), other(2, PointerPhase::Move, 240, 160),
      other(2, PointerPhase::Up, 240, 160)}},
    {"losing focus lifts the other fingers too",
     {fingerDown(1, 0.5f, 0.5f), fingerDown(2, 0.25f, 0.25f), window(SDL_WINDOWEVENT_FOCUS_LOST),
      fingerUp(2, 0.25f, 0.25f)},
     {down(600, 400), up(600, 400)},
     false,
     {true},
     {other(2, PointerPhase::Down, 300, 200), other(2, PointerPhase::Up, 300, 200)}},
    {"the mouse is ignored during a touch",
     {fingerDown(1, 0.5f, 0.5f), mouseDown(10, 10), mouseMove(20, 20), mouseUp(20, 20), fingerUp(1, 0.5f, 0.5f)},
     {down(600, 400), up(600, 400)}},
    {"losing focus during a drag releases where the finger was",
     {fingerDown(1, 0.5f, 0.5f), fingerMove(1, 0.25f, 0.5f), window(SDL_WINDOWEVENT_FOCUS_LOST),
      fingerMove(1, 0.1f, 0.5f), fingerUp(1, 0.1f, 0.5f)},
     {down(600, 400), moved(300, 400), up(300, 400)},
     false,
     {true}},
    {"going to the background during a mouse press releases it",
     {mouseDown(100, 100), app(SDL_APP_WILLENTERBACKGROUND), mouseUp(100, 100), app(SDL_APP_DIDENTERFOREGROUND)},
     {down(100, 100), up(100, 100)},
     false,
     {true, false}},
    {"minimising pauses the sound and restoring resumes it",
     {window(SDL_WINDOWEVENT_MINIMIZED), window(SDL_WINDOWEVENT_RESTORED), window(SDL_WINDOWEVENT_FOCUS_LOST),
      window(SDL_WINDOWEVENT_FOCUS_GAINED)},
     {},
     false,
     {true, false, true, false}},
    {"escape released is back", {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_ESCAPE)}, {}, true},
    {"the Android back key released is back", {key(SDL_KEYUP, SDLK_AC_BACK)}, {}, true},
    {"a key only pressed is not back", {key(SDL_KEYDOWN, SDLK_ESCAPE), key(SDL_KEYUP, SDLK_SPACE)}, {}, false},
};

class SdlPlatformInput : public testing::TestWithParam<InputCase> {
protected:
    SdlRenderer renderer_{".", ".", makeDesktopPngSpriteMaker(), true};
    PauseRecorder audio_;
    // Built from the renderer and audio above, so it must stay declared last: members are built in
    // this order and destroyed in reverse.
    DesktopPlatform platform_{renderer_, audio_};
};

TEST_P(SdlPlatformInput, TurnsEventsIntoThePrimaryPointer) {
    const InputCase& c = GetParam();
    SCOPED_TRACE(c.name);
    platform_.pollInput();  // whatever opening the window queued
    // The first poll may itself have recorded pauses from window events, which would otherwise
    // lead the list compared below.
    audio_.pauses.clear();
    platform_.setMultiTouch(c.multiTouch);
    // SDL_PushEvent takes a non-const pointer, hence the copy. It returns 1 only when the event
    // was queued, so a dropped event stops the test here instead of surfacing as a puzzling
    // mismatch below.
    for (SDL_Event e : c.events) ASSERT_EQ(SDL_PushEvent(&e), 1);
    // One poll must take in the whole row. When focus is lost with two fingers down, it gives
    // pointer down and up at (600, 400), finger 2 down and up at (300, 200) and one pause; the
    // late fingerUp adds nothing.
    FrameInput in = platform_.pollInput();

    ASSERT_EQ(in.pointer.size(), c.pointer.size());
    for (size_t i = 0; i < c.pointer.size(); ++i) {
        EXPECT_EQ(in.pointer[i].phase, c.pointer[i].phase) << "event " << i;
        EXPECT_EQ(in.pointer[i].screen, c.pointer[i].screen) << "event " << i;
    }
    ASSERT_EQ(in.fingers.size(), c.fingers.size());
    for (size_t i = 0; i < c.fingers.size(); ++i) {
        EXPECT_EQ(in.fingers[i].finger, c.fingers[i].finger) << "finger event " << i;
        EXPECT_EQ(in.fingers[i].phase, c.fingers[i].phase) << "finger event " << i;
        EXPECT_EQ(in.fingers[i].screen, c.fingers[i].screen) << "finger event " << i;
    }
    EXPECT_EQ(in.back, c.back);
    EXPECT_EQ(audio_.pauses, c.pauses);
    EXPECT_FALSE(platform_.quitRequested());
}

INSTANTIATE_TEST_SUITE_P(Events, SdlPlatformInput, testing::ValuesIn(kCases));

TEST(SdlPlatform, ClosingTheWindowRequestsQuit) {
    SdlRenderer renderer(".", ".", makeDesktopPngSpriteMaker(), true);
    PauseRecorder audio;
    DesktopPlatform platform(renderer, audio);
    SDL_Event quit = app(SDL_QUIT);
    SDL_PushEvent(&quit);
    // The pushed event only waits in SDL's queue until a poll reads it, so quitRequested is asked
    // afterwards.
    platform.pollInput();
    EXPECT_TRUE(platform.quitRequested());
}

}  // namespace
}  // namespace thimble
