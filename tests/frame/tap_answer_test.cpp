/*
 * Taps objects in running scenes and checks which taps are answered with a wiggle and a sound.
 * Each table row starts its scene, may click a control first, then holds a press on one object
 * while its turn is measured. Snapshots of the engine's state and the settings file, taken before
 * the press and after the wiggle, must match when an answer was due. A last test turns an object
 * during its wiggle.
 */
#include "frame/tap_answer.h"

#include <algorithm>

#include "activities/activity_fixture.h"
#include "platform/state_dump.h"

namespace thimble::test {
namespace {

constexpr const char* kAnswer = "other_10.ogg";

struct TapCase {
    const char* what;
    int scene, road;
    const char* before;  // a control clicked first ("" for none)
    const char* tapped;
    // False means the tap must not be answered. Such a row checks the sound alone, since the tap
    // may rightly change the game.
    bool answers;
};

const TapCase kTapCases[] = {
    {"a cloth of another colour", 3, 0, "", "Cloths/Cloth0", true},
    {"the last cloth on the right", 3, 0, "", "Cloths/Cloth5", true},
    {"the roll before a cloth is picked", 3, 0, "", "Roll", true},
    {"the cloth of the chosen colour is picked, not answered", 3, 0, "", "Cloths/Cloth6", false},
    {"the scissors while the chalk line is still to draw", 6, 0, "", "Ciszer", true},
    {"the saree's scissors while the chalk line is still to draw", 9, 1, "", "Ciszer", true},
    {"the maxi before an option is chosen", 8, 0, "", "Dress", true},
    {"the saree before an option is chosen", 11, 1, "", "Dress", true},
    {"the dress once an option is chosen", 8, 0, "Canvas/Panel/Pages/Page0/Body", "Dress", false},
};

class TapAnswerTest : public ActivityTest, public ::testing::WithParamInterface<TapCase> {
protected:
    // The whole state a test can read, but the log and the objects an animation is moving.
    nlohmann::json lasting() {
        nlohmann::json state = stateJson(game.engine());
        state.erase("log");
        auto& objects = state["objects"];
        for (auto it = objects.begin(); it != objects.end();) {
            const SceneObject* o = game.find(it->at("path").get<std::string>());
            const AnimationPlayer* player = o ? o->get<AnimationPlayer>() : nullptr;
            // Erasing invalidates the iterator, so the loop goes on from the one returned and asks
            // for end() afresh. An object whose player is switched on or off between two snapshots
            // is missing from one of them, and they then differ.
            it = player && player->enabled ? objects.erase(it) : it + 1;
        }
        return state;
    }
    float turn(const std::string& path) { return object(path).rotation().z; }
};

TEST_P(TapAnswerTest, AnswersWithAWiggleAndASoundAndChangesNothing) {
    const TapCase& c = GetParam();
    startIn(c.scene, c.road);
    if (*c.before) {
        ASSERT_TRUE(game.click(c.before));
    }
    game.seconds(1);
    const nlohmann::json before = lasting();
    const std::string settingsBefore = fileBytes(game.settingsFile());
    // The rest angle and the tap point are read before the press, as the wiggle turns the object.
    const float rest = turn(c.tapped);
    const Vec2 where = object(c.tapped).get<HitBox>()->bounds().center();

    game.press(where);
    game.frames(1);
    float widest = 0;
    // With the frame before it, the press is held for 21 frames, about 0.35 s. The widest swing is
    // kept because a single sample could fall where the wiggle crosses its rest angle.
    for (int i = 0; i < 20; ++i) {
        game.frames(1);
        widest = std::max(widest, std::abs(turn(c.tapped) - rest));
    }
    game.release();
    game.seconds(1);

    EXPECT_EQ(plays(kAnswer), c.answers ? 1 : 0);
    if (!c.answers) return;
    EXPECT_GT(widest, 3.f) << "it wiggles";
    // The comparison is exact, so the wiggle must put the old angle back rather than stop near it.
    EXPECT_EQ(turn(c.tapped), rest) << "and ends as it began";
    EXPECT_EQ(lasting(), before) << "an answer changes nothing";
    EXPECT_EQ(fileBytes(game.settingsFile()), settingsBefore);
}

INSTANTIATE_TEST_SUITE_P(Taps, TapAnswerTest, ::testing::ValuesIn(kTapCases),
                         [](const auto& info) { return "case" + std::to_string(info.index); });

// A step that turns the object mid-wiggle keeps its own turn.
TEST_F(TapAnswerTest, GivesWayWhenTheGameTurnsTheObject) {
    // GetParam must not be called here, because a TEST_F run has no table row behind it.
    startIn(3);
    SceneObject& cloth = object("Cloths/Cloth0");
    game.tap(cloth.get<HitBox>()->bounds().center());
    cloth.setLocalRotation({0, 0, 30});
    game.seconds(1);
    // A wiggle that wrote its remembered rest angle back at the end would wipe out the 30.
    EXPECT_EQ(cloth.localRotation().z, 30);
}

}  // namespace
}  // namespace thimble::test
