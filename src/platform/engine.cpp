/*
 * Runs the game's frames over one tree of shared scene objects, whose roots sit in roots_.
 * destroy() and requestScene() only leave a note, in doomed_ and requested_, and frame() acts on
 * both after the game's steps have run, so those steps do not lose objects under their feet. Code
 * here that adds, lifts out or removes objects calls SceneObject::reshaped(), and each step that
 * reads component lists calls index_.refresh() first. While changing_ is set, frame() hands over
 * to holdFrame(), which carries a scene change through several calls.
 */
#include "platform/engine.h"

#include <algorithm>
#include <utility>

#include "platform/ads_sdk.h"
#include "platform/hit_box.h"
#include "platform/scene_loader.h"
#include "platform/scene_table.h"
#include "platform/screen_anchor.h"

namespace thimble {

namespace {
Engine* current = nullptr;

// Only gathers the object and its descendants, parents first; destroy() then sets the flag on
// each.
void markDestroyed(SceneObject& o, std::vector<SceneObject*>& out) {
    out.push_back(&o);
    for (auto& c : o.children()) markDestroyed(*c, out);
}

// Goes by index and reads the size again on each pass, because fn may add children: a range-for
// could be left with a dead iterator, while here the ones added at the end are visited too.
void forEachIn(SceneObject& o, const std::function<void(SceneObject&)>& fn) {
    fn(o);
    for (size_t i = 0; i < o.children().size(); ++i) forEachIn(*o.children()[i], fn);
}
}  // namespace

Engine& engine() { return *current; }
bool hasEngine() { return current != nullptr; }

Engine::Engine(Platform& platform, Renderer& renderer, AudioDevice& audio, EngineConfig config)
    : platform_(platform), renderer_(renderer), audio_(audio), config_(std::move(config)),
      gameplayRandom_(config_.seed, 1), effectsRandom_(config_.seed, 2) {
    current = this;
    log_.setEcho(config_.logEcho);
    const std::filesystem::path settingsFile =
        config_.settingsFile.empty() ? defaultSettingsFile(platform_.userDataFolder()) : config_.settingsFile;
    settings_ = std::make_unique<SettingsStore>(settingsFile, platform_.settingsFiles(), log_);
    const std::filesystem::path textsFolder = config_.assets / "texts";
    const std::string language = !config_.language.empty()
                                     ? config_.language
                                     : pickLanguage(platform_.preferredLanguages(), textLanguages(textsFolder));
    texts_ = Texts(textsFolder, language, log_);
    Vec2 s = renderer_.screenSize();
    camera_.setScreen(s.x, s.y);
    std::string error;
    // An error here is logged and start-up goes on; with an empty table every requestScene() is
    // refused.
    SceneTable table = readSceneTable(config_.assets, error);
    sceneTable_ = std::move(table.files);
    lookahead_.setTable(std::move(table.next));
    if (!error.empty()) log_.error(error);
}

// What may call into objects goes before the objects do. current is cleared last, so destructors
// run by these clears can still use engine(), and only if no later Engine has taken its place.
Engine::~Engine() {
    tweens_.clear();
    routines_.clear();
    roots_.clear();
    if (current == this) current = nullptr;
}

std::filesystem::path Engine::sceneFile(int index) const {
    if (index < 0 || index >= int(sceneTable_.size())) return {};
    return config_.assets / "scenes" / sceneTable_[size_t(index)];
}

// For example, index 5 with three scenes in the table is refused, and the message gives the range
// as 0-2.
bool Engine::checkSceneRequest(int index) {
    if (index >= 0 && index < int(sceneTable_.size())) return true;
    SceneObject* control = selectedObject();
    std::string asker = control ? "control \"" + control->path() + "\"" : std::string("the game");
    log_.error("scene " + std::to_string(index) + " asked for by " + asker + " is not in the build list (0-" +
               std::to_string(int(sceneTable_.size()) - 1) + "); staying in scene " + std::to_string(scene_));
    return false;
}

// A second good request in the same frame replaces the first; a refused one leaves the earlier
// request standing.
bool Engine::requestScene(int index) {
    if (!checkSceneRequest(index)) return false;
    requested_ = index;
    return true;
}

// Ids count up and are not freed by a removal, so an old id does not come to name a newer hook.
FrameHookId Engine::addFrameHook(std::function<void()> hook) {
    FrameHookId id{nextHook_++};
    hooks_.push_back(std::make_shared<const FrameHook>(FrameHook{id, std::move(hook)}));
    return id;
}

void Engine::removeFrameHook(FrameHookId id) {
    std::erase_if(hooks_, [id](const auto& h) { return h->id == id; });
}

// Over a copy, so hooks may add and remove hooks; one removed by an earlier hook is passed over.
void Engine::runFrameHooks() {
    // The copy shares ownership, so a hook that removes itself stays alive until its run()
    // returns.
    auto now = hooks_;
    for (const auto& h : now)
        if (std::find(hooks_.begin(), hooks_.end(), h) != hooks_.end()) h->run();
}

bool Engine::loadSceneNow(int index) { return installScene(index); }

bool Engine::installScene(int index) {
    std::filesystem::path file = sceneFile(index);
    if (file.empty()) {
        log_.error("scene " + std::to_string(index) + " has no scene file; staying in scene " + std::to_string(scene_));
        return false;
    }
    // Loaded before any old root is dropped, so a failed load leaves the present scene whole.
    LoadResult r = loadScene(index, file);
    if (!r) {
        log_.error(r.error);
        return false;
    }
    std::erase_if(roots_, [](const std::shared_ptr<SceneObject>& o) { return !o->persistent(); });
    SceneObject::reshaped();
    scene_ = index;
    input_.endPressForNewScene();
    lookahead_.enter(index);
    // Marks where the new roots begin, so persistent ones are not woken again: with 2 kept and 3
    // loaded, the loop below starts at index 2.
    size_t first = roots_.size();
    for (auto& o : r.roots) roots_.push_back(o);
    SceneObject::reshaped();
    for (size_t i = first; i < roots_.size(); ++i) {
        // Holds the root itself, since an awake() may add to roots_ and move its elements.
        auto keep = roots_[i];
        forEachIn(*keep, [](SceneObject& o) {
            for (size_t c = 0; c < o.components().size(); ++c) o.components()[c]->awake();
        });
    }
    renderer_.sceneShown();
    return true;
}

LoadResult Engine::loadScene(int index, const std::filesystem::path& file) {
    if (std::optional<LoadResult> aside = lookahead_.takeAside(index)) return std::move(*aside);
    return SceneLoader(*this, config_.assets).loadFile(file);
}

SceneObject& Engine::createObject(std::string name, SceneObject* parent) {
    auto o = std::make_shared<SceneObject>(std::move(name));
    if (parent) parent->addChild(o);
    else roots_.push_back(o);
    SceneObject::reshaped();
    return *o;
}

Template Engine::loadTemplate(const std::string& name) {
    SceneLoader loader(*this, config_.assets);
    std::string error;
    Template t = loader.loadPrefab(name, error);
    if (!t) log_.error(error);
    return t;
}

// The copy is put in its place in the tree before awake() runs, so awake() can already see its
// parent. Returns null, after logging, when the template cannot be built.
SceneObject* Engine::instantiate(const Template& t, SceneObject* parent) {
    SceneLoader loader(*this, config_.assets);
    LoadResult r = loader.instantiate(t);
    if (!r) {
        log_.error(r.error);
        return nullptr;
    }
    std::shared_ptr<SceneObject> root = r.roots.front();
    if (parent) parent->addChild(root);
    else roots_.push_back(root);
    SceneObject::reshaped();
    forEachIn(*root, [](SceneObject& o) {
        for (size_t c = 0; c < o.components().size(); ++c) o.components()[c]->awake();
    });
    return root.get();
}

// The flag goes on the whole subtree at once, so later steps of this frame pass it over, but the
// memory stays until removeDestroyed(). The early return also keeps a child of a destroyed parent
// from being queued again.
void Engine::destroy(SceneObject& obj) {
    if (obj.destroyed()) return;
    std::vector<SceneObject*> all;
    markDestroyed(obj, all);
    for (auto* o : all) o->destroyed_ = true;
    doomed_.push_back(obj.weak_from_this());
}

void Engine::dontDestroyOnLoad(SceneObject& obj) {
    SceneObject* root = &obj;
    if (obj.parent()) {  // only whole roots survive, so lift it out first
        // The world position is read while the parent still counts and set once it is gone: a
        // child at x 3 under an unscaled, unturned parent at x 10 is lifted out to x 13. self
        // keeps the object alive between leaving its siblings and joining roots_.
        Vec3 world = obj.position();
        auto self = obj.shared_from_this();
        auto& sib = obj.parent()->children_;
        std::erase_if(sib, [&](auto& c) { return c.get() == &obj; });
        obj.parent_ = nullptr;
        obj.setPosition(world);
        roots_.push_back(self);
        SceneObject::reshaped();
    }
    root->persistent_ = true;
}

// "Menu/Panel/Play" looks for a root "Menu" and asks it for "Panel/Play". Roots may share a name,
// so when one lacks the child the search goes on to the next.
SceneObject* Engine::find(std::string_view path) const {
    size_t slash = path.find('/');
    std::string_view head = path.substr(0, slash);
    for (auto& r : roots_) {
        if (r->name() != head || r->destroyed()) continue;
        if (slash == std::string_view::npos) return r.get();
        if (SceneObject* o = r->findChild(path.substr(slash + 1))) return o;
    }
    return nullptr;
}

void Engine::forEachObject(const std::function<void(SceneObject&)>& fn) const {
    for (size_t i = 0; i < roots_.size(); ++i) forEachIn(*roots_[i], fn);
}

int Engine::networkReachability() {
    return config_.networkOverride >= 0 ? config_.networkOverride : platform_.probeNetwork();
}

void Engine::openUrl(const std::string& url) {
    platform_.openUrl(url);
}

bool Engine::quitting() const { return quit_ || platform_.quitRequested(); }

void Engine::frame() {
    if (changing_) return holdFrame();
    advanceTime();
    routeInput();
    startComponents();
    updateComponents();
    routines_.step(time_.deltaTime, time_.unscaledDeltaTime);
    runFrameHooks();
    tweens_.step(time_.deltaTime);
    dispatchContacts();
    removeDestroyed();
    // The request stays in requested_ while the change waits, as holdFrame() asks the look-ahead
    // about it again. drawn_ is not rebuilt on this path, so the last picture is shown.
    if (requested_ && (renderer_.spreadsSceneChanges() || !lookahead_.ready(*requested_))) {
        changing_ = Change::Waiting;
        heldFrames_ = 1;
        renderer_.present(drawn_);
        return;
    }
    finishFrame(changeScene());
}

void Engine::holdFrame() {
    switch (*changing_) {
        case Change::Waiting:
            // The request's own frame counted as 1, so at the limit of 60 the old picture has been
            // shown 60 times and the next call makes the change, ready or not.
            if (heldFrames_ < kMostHeldFrames && !lookahead_.ready(*requested_)) {
                ++heldFrames_;
                break;
            }
            if (!renderer_.spreadsSceneChanges()) {
                changing_.reset();
                finishFrame(changeScene());
                return;
            }
            // The change failed, so the old scene is drawn afresh and ordinary frames resume.
            if (!changeScene()) {
                changing_.reset();
                finishFrame(false);
                return;
            }
            changing_ = Change::Woken;
            break;
        case Change::Woken:
            startComponents();
            changing_ = Change::Started;
            break;
        // Only now is the new scene's list built; the two held frames before it still presented
        // the old one.
        case Change::Started:
            changing_.reset();
            placeAnchors();
            drawInto(drawn_);
            renderer_.present(drawn_);
            return;
    }
    renderer_.present(drawn_);
}

void Engine::finishFrame(bool sceneChanged) {
    startComponents();
    placeAnchors();
    drawInto(drawn_);
    renderer_.present(drawn_);
    if (!sceneChanged) lookahead_.prepareNext(roots_);  // a scene's first frame has enough to do; it looks ahead from its second
}

// With timeScale 0.5, a real 0.02 s gives a deltaTime of 0.01; at 0 only the real clock and
// frameCount move on.
void Engine::advanceTime() {
    float real = platform_.frameSeconds();
    time_.unscaledDeltaTime = real;
    time_.deltaTime = real * time_.timeScale;
    time_.time += time_.deltaTime;
    time_.realTime += real;
    ++time_.frameCount;
}

// The screen's size first, so every press lands where this frame's camera shows it.
void Engine::routeInput() {
    FrameInput in = platform_.pollInput();
    fitScreen();
    // The adverts are asked only when back was pressed, and a press they take is not passed to the
    // game.
    input_.route(in, in.back && !(ads_ && ads_->takeBackKey()));
}

// The camera comes first because the anchors are placed by its view size.
void Engine::fitScreen() {
    Vec2 s = renderer_.screenSize();
    camera_.setScreen(s.x, s.y);
    placeAnchors();
}

// Rebuilds drawn_ without presenting it; the caller has to show it.
void Engine::refitBetweenFrames() {
    fitScreen();
    drawInto(drawn_);
}

void Engine::placeAnchors() {
    index_.refresh(roots_);
    for (ScreenAnchor* a : index_.anchors)
        if (!a->object().destroyed()) a->place(camera_.viewSize());
}

void Engine::runUntilQuit() {
    platform_.runFrames([this] {
        frame();
        return !quitting();
    });
}

// A start() may show or make objects: theirs start in the same step, before anything is drawn.
// Each round starts what was in play when it began, in hierarchy order.
void Engine::startComponents() {
    // If A's start() makes B, round one starts A, round two starts B, and round three finds
    // nothing and ends the loop.
    for (bool startedAny = true; startedAny;) {
        startedAny = false;
        index_.refresh(roots_);
        calling_.clear();
        for (Component* c : index_.unstarted)
            if (c->object().inPlay()) calling_.push_back(c);
        for (Component* c : calling_) {
            // Tested again at the call, since an earlier start() in this round may have hidden,
            // disabled or destroyed this one.
            if (c->started_ || !c->enabled || !c->object().activeInHierarchy() || c->object().destroyed()) continue;
            c->started_ = true;
            startedAny = true;
            c->start();
        }
        index_.dropStarted();
    }
}

// What was in play as the step began, in hierarchy order.
void Engine::updateComponents() {
    // calling_ is a separate copy because an update() may lead to index_ being refreshed, which
    // would disturb a walk over its own list.
    index_.refresh(roots_);
    calling_.clear();
    for (Component* c : index_.updating)
        if (c->object().inPlay()) calling_.push_back(c);
    for (Component* c : calling_) {
        // Earlier updates may have hidden, disabled or destroyed this one.
        if (!c->started_ || !c->enabled || c->object().destroyed() || !c->object().activeInHierarchy()) continue;
        c->update();
    }
    index_.dropIdle();
}

// The builder knows its kept list by address, so passing drawn_ each time lets it write only what
// changed.
void Engine::drawInto(DrawList& out) const {
    index_.refresh(roots_);
    drawing_.build(index_, out);
}

void Engine::dispatchContacts() {
    index_.refresh(roots_);
    for (auto [a, b] : contacts_.begun(index_.hitBoxes)) {
        // All of a's components hear of the contact before b's. A handler may destroy either
        // object or add components, so the reference and the size are checked before each call.
        ObjRef ra(a->object()), rb(b->object());
        for (size_t k = 0; ra && k < a->object().components().size(); ++k) a->object().components()[k]->onContactBegin(*a, *b);
        for (size_t k = 0; rb && k < b->object().components().size(); ++k) b->object().components()[k]->onContactBegin(*b, *a);
    }
}

void Engine::removeDestroyed() {
    for (auto& w : doomed_) {
        // An object already freed is skipped; otherwise o keeps it alive while it is erased from
        // the list that owned it.
        auto o = w.lock();
        if (!o) continue;
        if (SceneObject* p = o->parent()) {
            auto& sib = p->children_;
            std::erase_if(sib, [&](auto& c) { return c == o; });
        } else {
            std::erase_if(roots_, [&](auto& c) { return c == o; });
        }
        SceneObject::reshaped();
    }
    doomed_.clear();
}

bool Engine::changeScene() {
    // Emptied before the install, so a request made by an awake() inside it is kept for a later
    // frame.
    std::optional<int> index = std::exchange(requested_, std::nullopt);
    return index && installScene(*index);
}

}  // namespace thimble
