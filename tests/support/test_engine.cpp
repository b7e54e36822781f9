/*
 * Drives an engine on headless backends, with a test standing in for the player. Pointer and
 * back-key calls only queue events on the platform, so a test must run frames before looking at
 * their effect; tap, drag and click run those frames themselves. Press and move remember the world
 * point that a later release reuses.
 */
#include "support/test_engine.h"

#include <fstream>
#include <iterator>

#include "platform/ui.h"

namespace thimble::test {

std::filesystem::path gameAssets() { return THIMBLE_SOURCE_ASSETS; }
std::filesystem::path fixtures() { return THIMBLE_TEST_FIXTURES; }

std::string fileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Without a settings path, each engine gets a file in its own new folder; two engines share one
// only when given the same path.
TestEngine::TestEngine(std::filesystem::path assets, std::filesystem::path settingsFile, unsigned seed,
                       std::string language)
    : settingsFile_(settingsFile.empty() ? freshTempDir() / "settings.txt" : std::move(settingsFile)) {
    EngineConfig config{std::move(assets), settingsFile_, seed, -1, std::move(language)};
    engine_ = std::make_unique<Engine>(platform_, renderer_, audio_, std::move(config));
}

TestEngine::~TestEngine() = default;

bool TestEngine::shown(const std::string& path) const {
    SceneObject* o = engine_->find(path);
    return o && o->activeInHierarchy();
}

void TestEngine::frames(int n) {
    for (int i = 0; i < n; ++i) engine_->frame();
}

// Rounds to the nearest frame: 0.01 s gives int(1.1), one frame, while 0.005 s gives none.
void TestEngine::seconds(float s) { frames(int(s * 60.0f + 0.5f)); }

void TestEngine::press(Vec2 world) {
    pointer_ = world;
    platform_.push({PointerPhase::Down, engine_->camera().worldToScreen(world)});
}

void TestEngine::moveTo(Vec2 world) {
    pointer_ = world;
    platform_.push({PointerPhase::Move, engine_->camera().worldToScreen(world)});
}

void TestEngine::release() { platform_.push({PointerPhase::Up, engine_->camera().worldToScreen(pointer_)}); }

void TestEngine::tap(Vec2 world) {
    press(world);
    frames(1);
    release();
    frames(1);
}

void TestEngine::drag(Vec2 from, Vec2 to, float secs) {
    press(from);
    frames(1);
    // At least one step, so a zero duration still reaches `to`; 0.5 s makes 30 steps, the last
    // with t exactly 1.
    int steps = std::max(1, int(secs * 60.0f));
    for (int i = 1; i <= steps; ++i) {
        float t = float(i) / float(steps);
        moveTo(from + (to - from) * t);
        frames(1);
    }
}

void TestEngine::back() { platform_.pushBack(); }

bool TestEngine::click(const std::string& controlPath) {
    SceneObject* o = engine_->find(controlPath);
    if (!o) return false;
    Vec2 at = o->position().xy();
    press(at);
    frames(1);
    release();
    frames(1);
    // True means only that the object was found, not that it reacted.
    return true;
}

int TestEngine::playedCount(const std::string& clip) const {
    int n = 0;
    for (auto& p : audio_.played())
        if (p.clip == clip) ++n;
    return n;
}

}  // namespace thimble::test
