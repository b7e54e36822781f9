// Built-in components: authored animations, particle effects and audio channels.
#include <gtest/gtest.h>

#include "platform/animation_player.h"
#include "platform/audio_channel.h"
#include "platform/hit_box.h"
#include "platform/particle_effect.h"
#include "support/test_engine.h"

namespace thimble {
namespace {

// Builds small objects in code on top of the engine's own fixture scene, steps whole frames and
// reads back what the components did. Animations are judged by the rotation of a child object,
// particles by their live count and the renderer's last draws, sounds by the test audio's records.
// Frames are a sixtieth of a second, so the frame counts in the tests stand for times: 15 frames
// are a quarter second.
class ComponentsTest : public ::testing::Test {
protected:
    test::TestEngine t{test::fixtures() / "engine"};
    void SetUp() override { ASSERT_TRUE(t.load(0)); }
};

// A half-second clip that turns the child named Blade to 30 degrees at its middle and back to 0 at
// its end. next names the clip that follows when a clip that does not loop runs out.
AnimationClip bladeClip(const char* name, bool loop, const char* next = "") {
    AnimationClip c;
    c.name = name;
    c.length = 0.5f;
    c.loop = loop;
    c.next = next;
    c.tracks.push_back({"Blade", "rotation", {{0, {0, 0}}, {0.25f, {30, 30}}, {0.5f, {0, 0}}}});
    return c;
}

TEST_F(ComponentsTest, AnimationRunsOnlyWhileEnabledAndTriggersPlayOneShots) {
    SceneObject& scissors = t.engine().createObject("Scissors");
    SceneObject& blade = t.engine().createObject("Blade", &scissors);
    auto& anim = scissors.add<AnimationPlayer>();
    anim.clips = {bladeClip("idle", true), bladeClip("CiszerActive", false, "idle")};
    // Idle is flattened to 0 degrees, so a turned blade can only come from the triggered clip.
    anim.clips[0].tracks[0].keys = {{0, {0, 0}}, {0.5f, {0, 0}}};
    anim.clip = "idle";
    anim.enabled = false;
    t.frames(10);
    EXPECT_EQ(blade.localRotation().z, 0);
    anim.enabled = true;
    anim.SetTrigger("CiszerActive");
    t.frames(15);  // a quarter second: the blade is open
    EXPECT_NEAR(blade.localRotation().z, 30, 1.0f);
    // That makes 35 frames since the trigger, about 0.58 seconds. The half-second clip has run out
    // and handed over to idle.
    t.frames(20);
    EXPECT_EQ(anim.currentClip(), "idle");
    // An unknown trigger is ignored and the current clip stays.
    anim.SetTrigger("NoSuchClip");
    EXPECT_EQ(anim.currentClip(), "idle");
}

TEST_F(ComponentsTest, ParticlesBurstFadeAndStopEmitting) {
    SceneObject& fx = t.engine().createObject("Sparkle");
    fx.setPosition({1, 1, 0});
    auto& p = fx.add<ParticleEffect>();
    p.burst = 12;
    p.rate = 30;
    p.duration = 0.5f;
    p.lifetime = {0.3f, 0.3f};
    t.frames(1);
    p.Play();
    // The burst is there as soon as Play returns, before a frame has passed.
    EXPECT_EQ(p.particles().size(), 12u);
    t.frames(1);
    size_t drawn = 0;
    for (auto& d : t.renderer().last()) drawn += d.object == "Sparkle";
    // Compared with the live count and not with 12, because the steady rate may add particles to
    // the burst as frames pass.
    EXPECT_EQ(drawn, p.particles().size());
    p.Stop();
    // Half a second outlasts the 0.3 second lifetime, so even a particle born just before Stop is
    // gone.
    t.frames(30);
    EXPECT_TRUE(p.particles().empty());
    EXPECT_EQ(p.plays(), 1);
}

TEST_F(ComponentsTest, ParticlesMarkedForContactPlayOnlyWhenTheirBoxBeginsTouching) {
    SceneObject& shaker = t.engine().createObject("Shaker");
    shaker.add<HitBox>().reportContacts = true;
    auto& glitter = shaker.add<ParticleEffect>();
    glitter.playOnContact = true;
    SceneObject& still = t.engine().createObject("Still");
    still.add<HitBox>().reportContacts = true;
    // This effect keeps playOnContact off. Its box reports contacts just as the shaker's does, so
    // only that flag accounts for the different outcome.
    auto& quiet = still.add<ParticleEffect>();
    SceneObject& dress = t.engine().createObject("Dress");
    dress.setPosition({3, -2.5f, 0});
    dress.add<HitBox>();
    still.setPosition({-4, -2.5f, 0});
    shaker.setPosition({0, -2.5f, 0});
    t.frames(2);
    EXPECT_EQ(glitter.plays(), 0);
    // Moves the shaker from three units away to half a unit from the dress, where the boxes
    // overlap.
    shaker.setPosition({2.5f, -2.5f, 0});
    t.frames(3);
    EXPECT_EQ(glitter.plays(), 1);  // once for the contact that began, not every frame it lasts
    still.setPosition({3.5f, -2, 0});
    t.frames(1);
    EXPECT_EQ(quiet.plays(), 0);
}

TEST_F(ComponentsTest, DisabledChannelPlaysNothingAndEnablingReplaysNothing) {
    SceneObject& o = t.engine().createObject("Speaker");
    auto& ch = o.add<AudioChannel>();
    ch.clip = {"music.ogg"};
    ch.loop = true;
    ch.play();
    EXPECT_EQ(t.audio().looping(), std::vector<std::string>{"music.ogg"});
    ch.setEnabled(false);
    EXPECT_TRUE(t.audio().looping().empty());
    // A one-shot asked for while the channel is off is dropped, not queued: the count is still 0
    // after enabling, and only the next request sounds.
    ch.playOneShot({"btn_4.ogg"});
    ch.setEnabled(true);
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 0);
    ch.playOneShot({"btn_4.ogg"});
    EXPECT_EQ(t.playedCount("btn_4.ogg"), 1);
}

}  // namespace
}  // namespace thimble
