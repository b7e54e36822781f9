#pragma once
// The engine: owns the scene objects, runs one frame at a time and offers the
// game its services. This is the one description of the frame; frame() runs, always
// in this order:
//   1. input (the screen's size is read and screen anchors placed first; then input_router.h
//      routes it: UI clicks run here, the world pointer state is set)
//   2. scene-start steps (start() of every component that is active and has not started)
//   3. per-frame steps (update() of every active, enabled, started component; one that
//      has no update() of its own is called once and then passed over)
//   4. timed routines
//   5. frame hooks, in the order they were added
//   6. tweens, with their completions
//   7. contact-begun notifications
//   8. end-of-frame destroys, then a requested scene change: the new scene's objects
//      are made and awake() runs on each; the renderer is told, to free what only the
//      last scene drew
//   9. scene-start steps again, so a scene that took effect (and anything made or shown
//      since step 2) is started before it is first drawn: nothing authored flashes
//  10. screen anchors placed again (for what steps 2-9 made or moved), then draw (what lies
//      wholly outside the widest view the camera can show is left out of the list)
//  11. unless the scene changed in this frame (a first frame has enough to do), the look-ahead
//      (scene_lookahead.h) loads one scene that may come next aside and hands its sprites,
//      with those of everything in play (hidden ones too), to the renderer to prepare, so
//      its first frame costs no more than others. When that scene is requested, step 8 takes
//      the objects loaded aside instead of loading the file again, if loading it now would
//      make the same (its files unchanged, and what it refers to outside itself still the
//      same objects); awake() runs on them only then.
// A requested scene that was loaded aside waits while the renderer is still making its sprites
// (a slow processor, a short scene before it), for kMostHeldFrames frames at most: the frame
// stops after step 8's destroys, and the frames that follow are held ones, which only show the
// last picture again while the renderer goes on making sprites. When they are made, a held
// frame runs steps 8-10 as the request's frame would have. The game never sees a held frame:
// no time passes in it, no input is read (it waits for the next frame), nothing of the game
// runs, so a play recorded in a window replays headless, where nothing is held, to the same state.
// A renderer that spreads scene changes (a page's, where a slow processor makes any frame
// that does it all long) holds every change, and runs the change with its awake()s, step 9 and
// step 10 each in a held frame of its own.
// The desktop loop, the tests and the script runner all call frame(); nothing else owns a loop.
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/backend.h"
#include "platform/camera.h"
#include "platform/contacts.h"
#include "platform/draw_list_builder.h"
#include "platform/fields.h"
#include "platform/input.h"
#include "platform/input_router.h"
#include "platform/log.h"
#include "platform/methods.h"
#include "platform/object.h"
#include "platform/object_search.h"
#include "platform/random_stream.h"
#include "platform/routine.h"
#include "platform/scene_index.h"
#include "platform/scene_loader.h"
#include "platform/scene_lookahead.h"
#include "platform/settings_store.h"
#include "platform/texts.h"
#include "platform/tween.h"

namespace thimble {

class AdsSdk;

enum class FrameHookId : unsigned {};  // names a frame hook, to remove it

struct Time {
    float deltaTime = 0;          // scaled seconds of this frame
    float unscaledDeltaTime = 0;  // real seconds of this frame
    float timeScale = 1;          // 0 pauses scaled time, tweens and scaled waits
    double time = 0;              // scaled seconds since start
    double realTime = 0;          // real seconds since start
    long long frameCount = 0;
};

struct EngineConfig {
    std::filesystem::path assets;        // folder with scenes/, sprites/, sounds/, prefabs/
    std::filesystem::path settingsFile;  // empty: settings.txt in the platform's user data folder
    unsigned seed = 1;
    int networkOverride = -1;            // -1: ask the platform
    std::string language;                // the texts' language; "": the device's preferred ones
    LogEcho logEcho = LogEcho::None;     // set before anything logs, so start-up errors show too
};

class Engine {
public:
    Engine(Platform& platform, Renderer& renderer, AudioDevice& audio, EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;

    void frame();                                // one whole frame
    void runUntilQuit();                         // frames until quit, as the platform paces them

    // Scenes by build index. A request takes effect at the end of the frame. One outside the
    // build list is refused with one error naming the control that asked (checkSceneRequest).
    bool requestScene(int index);
    bool checkSceneRequest(int index);           // false, after logging that error, when the index has no scene
    int activeScene() const { return scene_; }
    std::optional<int> pendingScene() const { return requested_; }
    bool loadSceneNow(int index);                // loads at once (start-up and tests); false on error
    void prepareScene(int index) { lookahead_.add(index); }  // scene `index` comes next: ready its sprites
    std::filesystem::path sceneFile(int index) const;  // empty when the index has no file
    IntRange sceneIndices() const { return {0, int(sceneTable_.size()) - 1}; }  // of the build list

    // Objects.
    SceneObject& createObject(std::string name, SceneObject* parent = nullptr);
    SceneObject* instantiate(const Template& t, SceneObject* parent = nullptr);  // "<name>(Clone)"
    Template loadTemplate(const std::string& name);  // a prefab from assets/prefabs; empty on error
    void destroy(SceneObject& obj);              // gone at the end of this frame
    void dontDestroyOnLoad(SceneObject& obj);    // survives scene changes (moved to the roots)
    SceneObject* find(std::string_view path) const;  // "Root/Child", active or not
    const Roots& roots() const { return roots_; }
    template <class T> T* findObjectOfType() const { return firstOfType<T>(roots_); }  // the first active object carrying T
    template <class T> std::vector<T*> findObjectsOfType(bool includeHidden = false) const {
        return allOfType<T>(roots_, includeHidden);
    }
    void forEachObject(const std::function<void(SceneObject&)>& fn) const;

    // Services.
    Time& time() { return time_; }
    const PointerState& pointer() const { return input_.pointer(); }
    bool backReleased() const { return input_.backReleased(); }
    Vec2 pointerWorld() const { return camera_.screenToWorld(input_.pointer().screen); }
    Camera& camera() { return camera_; }
    void fitScreen();                            // the camera and every screen anchor follow the renderer's screen size
    void refitBetweenFrames();                   // fitScreen(), and the last frame's list drawn again to match
    Tweens& tweens() { return tweens_; }
    Routines& routines() { return routines_; }
    SettingsStore& settings() { return *settings_; }
    Log& log() { return log_; }
    Texts& texts() { return texts_; }            // the words a grown-up reads, in the language chosen at start
    AudioDevice& audio() { return audio_; }
    // Two streams from the run's seed, so a changed sparkle never changes the game's own draws.
    RandomStream& random() { return gameplayRandom_; }       // what the game decides
    RandomStream& effectsRandom() { return effectsRandom_; } // what particle effects look like
    int networkReachability();                   // 0 none, 1 carrier data, 2 local network
    void setNetworkOverride(int reach) { config_.networkOverride = reach; }
    void openUrl(const std::string& url);
    void quit() { quit_ = true; }
    bool quitting() const;
    void setMultiTouch(bool on) { platform_.setMultiTouch(on); }
    const std::filesystem::path& assets() const { return config_.assets; }

    // UI: the control whose click is running now; touch blocking for full-screen adverts.
    SceneObject* selectedObject() const { return input_.selectedObject(); }
    // Extra work run once per frame after the routines (the ads hand-over uses it). A hook
    // added while hooks run first runs in the next frame; a removed one never runs again.
    FrameHookId addFrameHook(std::function<void()> hook);
    void removeFrameHook(FrameHookId id);

    const DrawList& lastFrame() const { return drawn_; }
    DrawList buildDrawList() const;
    Renderer& renderer() { return renderer_; }

    AdsSdk* adsSdk() const { return ads_; }      // the mobile ads SDK, when one is installed
    void setAdsSdk(AdsSdk* sdk) { ads_ = sdk; }

private:
    void advanceTime();
    void routeInput();
    void startComponents();
    void runFrameHooks();
    void updateComponents();
    void dispatchContacts();
    void placeAnchors();  // every ScreenAnchor, hidden ones too, for the camera's view
    void removeDestroyed();
    bool changeScene();  // a requested scene, if any, takes effect; true when it did
    void finishFrame(bool sceneChanged);  // steps 9-11
    void holdFrame();
    bool installScene(int index);
    LoadResult loadScene(int index, const std::filesystem::path& file);
    void drawInto(DrawList& out) const;

    Platform& platform_;
    Renderer& renderer_;
    AudioDevice& audio_;
    EngineConfig config_;
    Log log_;
    std::unique_ptr<SettingsStore> settings_;
    Texts texts_;
    std::vector<std::string> sceneTable_;
    Roots roots_;
    std::vector<std::weak_ptr<SceneObject>> doomed_;
    int scene_ = -1;
    std::optional<int> requested_;
    static constexpr int kMostHeldFrames = 60;  // a second at 60 a second
    // A change under way in held frames: waiting for sprites, then (spread) woken, started.
    enum class Change { Waiting, Woken, Started };
    std::optional<Change> changing_;
    int heldFrames_ = 0;  // held frames so far of the wait for sprites
    Time time_;
    Camera camera_;
    Tweens tweens_;
    Routines routines_;
    InputRouter input_{roots_, camera_};
    bool quit_ = false;
    struct FrameHook {
        FrameHookId id;
        std::function<void()> run;
    };
    std::vector<std::shared_ptr<const FrameHook>> hooks_;
    unsigned nextHook_ = 0;
    Contacts contacts_;
    RandomStream gameplayRandom_, effectsRandom_;
    mutable SceneIndex index_;
    std::vector<Component*> calling_;  // those a step calls this frame
    DrawList drawn_;
    mutable DrawListBuilder drawing_;  // kept between frames, so an unchanged scene is not sorted again
    SceneLookahead lookahead_{*this};
    AdsSdk* ads_ = nullptr;
};

// The running engine; set while an Engine exists.
Engine& engine();

// The range of an operation that takes a build index.
inline IntRangeOf sceneNumbers() {
    return [] { return engine().sceneIndices(); };
}
bool hasEngine();

}  // namespace thimble
