#include "platform/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <memory>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "platform/hit_box.h"
#include "platform/object.h"

namespace thimble {
namespace {

struct Boxes {
    std::vector<std::shared_ptr<SceneObject>> objects;
    std::vector<HitBox*> live;

    HitBox& add(Vec2 at, Vec2 size, bool reports) {
        auto o = std::make_shared<SceneObject>("Box" + std::to_string(objects.size()));
        o->setLocalPosition({at.x, at.y, 0});
        HitBox& box = o->add<HitBox>();
        box.size = size;
        box.reportContacts = reports;
        objects.push_back(o);
        live.push_back(&box);
        return box;
    }
};

using Pairs = std::vector<std::pair<HitBox*, HitBox*>>;

// Every pair a brute-force test finds, in the order the engine notifies them.
Pairs everyPair(const std::vector<HitBox*>& live) {
    Pairs out;
    for (size_t i = 0; i < live.size(); ++i)
        for (size_t j = i + 1; j < live.size(); ++j)
            if ((live[i]->reportContacts || live[j]->reportContacts) && live[i]->intersects(*live[j]))
                out.push_back({live[i], live[j]});
    return out;
}

TEST(ContactsTest, FindsWhatTestingEveryPairFindsForBoxesOfEverySize) {
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> at(-6, 6), small(0.05f, 1.0f);
    Boxes b;
    for (int i = 0; i < 400; ++i) b.add({at(rng), at(rng)}, {small(rng), small(rng)}, i % 5 == 0);
    b.add({0, 0}, {40, 0.2f}, false);   // a long rail that crosses every cell row
    b.add({1, 1}, {500, 500}, true);    // larger than the grid handles cell by cell
    b.add({1e6f, -1e6f}, {1, 1}, true); // far away, touching nothing
    Contacts contacts;
    EXPECT_EQ(contacts.begun(b.live), everyPair(b.live));
    EXPECT_TRUE(contacts.begun(b.live).empty()) << "a contact begins once while it lasts";
}

TEST(ContactsTest, BeginsOnceAndAgainAfterParting) {
    Boxes b;
    HitBox& reporter = b.add({0, 0}, {1, 1}, true);
    HitBox& quiet = b.add({0.5f, 0}, {1, 1}, false);
    b.add({-0.5f, 0}, {1, 1}, false);  // two quiet boxes touching each other are never tested
    Contacts contacts;
    struct Step {
        const char* what;
        Vec2 quietAt;
        size_t begun;
    };
    const Step steps[] = {{"first touch: the reporter meets both", {0.5f, 0}, 2},
                          {"still touching", {0.6f, 0}, 0},
                          {"parted", {3, 0}, 0},
                          {"touching again", {0.9f, 0}, 1}};
    for (const Step& s : steps) {
        SCOPED_TRACE(s.what);
        quiet.object().setLocalPosition({s.quietAt.x, s.quietAt.y, 0});
        Pairs got = contacts.begun(b.live);
        EXPECT_EQ(got.size(), s.begun);
        for (auto [first, second] : got) EXPECT_EQ(first, &reporter) << "the earlier box comes first";
    }
}

TEST(ContactsTest, TwoReportersTouchingBeginOnceAndABoxOfTheSameObjectIsNoContact) {
    Boxes b;
    HitBox& one = b.add({0, 0}, {1, 1}, true);
    b.add({0.2f, 0}, {1, 1}, true);
    HitBox& own = one.object().add<HitBox>();
    own.reportContacts = true;
    b.live.push_back(&own);
    Contacts contacts;
    Pairs got = contacts.begun(b.live);
    ASSERT_EQ(got.size(), 2u);
    EXPECT_EQ(got[0].first, &one);
    EXPECT_EQ(got[1].first, b.live[1]);
    EXPECT_EQ(got[1].second, &own);
}

// A reporter sliding along a row of boxes crosses many grid cells: each contact begins once,
// and again once only after parting.
TEST(ContactsTest, ASlidingBoxBeginsEachContactOnceAcrossGridCells) {
    Boxes b;
    HitBox& slider = b.add({-1, 0}, {0.5f, 0.5f}, true);
    for (int i = 0; i < 12; ++i) b.add({float(i), 0}, {0.5f, 0.5f}, false);
    Contacts contacts;
    std::map<HitBox*, int> begun;
    auto slide = [&](float from, float to) {
        for (float x = from; from < to ? x <= to : x >= to; x += from < to ? 0.05f : -0.05f) {
            slider.object().setLocalPosition({x, 0, 0});
            for (auto [first, second] : contacts.begun(b.live)) ++begun[first == &slider ? second : first];
        }
    };
    slide(-1, 12);
    slide(12, -1);
    ASSERT_EQ(begun.size(), 12u);
    for (auto [box, times] : begun) EXPECT_EQ(times, 2) << box->object().name();
}

// Frame after frame of boxes that move (some with a moving parent), resize, vanish, come
// back, are replaced and change their reporting, what begins is exactly what a test of
// every pair finds touching now and not in the frame before.
TEST(ContactsTest, FrameAfterFrameBeginsWhatTestingEveryPairFindsNewlyTouching) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> at(-5, 5), step(-0.6f, 0.6f), small(0.1f, 1.2f), unit(0, 1);
    auto carrier = std::make_shared<SceneObject>("Carrier");
    Boxes b;
    for (int i = 0; i < 150; ++i) b.add({at(rng), at(rng)}, {small(rng), small(rng)}, i % 4 == 0);
    for (int i = 0; i < 10; ++i) carrier->addChild(b.objects[size_t(i)]);  // these ride on the carrier
    std::vector<bool> present(b.objects.size(), true);
    Contacts contacts;
    std::set<std::pair<unsigned long long, unsigned long long>> before;
    for (int frame = 0; frame < 90; ++frame) {
        SCOPED_TRACE("frame " + std::to_string(frame));
        carrier->setLocalPosition({step(rng) * 3, step(rng) * 3, 0});
        for (size_t i = 0; i < b.objects.size(); ++i) {
            HitBox& box = *b.objects[i]->get<HitBox>();
            float roll = unit(rng);
            if (roll < 0.1f) {
                Vec3 p = b.objects[i]->localPosition();
                b.objects[i]->setLocalPosition({p.x + step(rng), p.y + step(rng), 0});
            } else if (roll < 0.13f) {
                box.size = {small(rng), small(rng)};
            } else if (roll < 0.15f) {
                box.reportContacts = !box.reportContacts;
            } else if (roll < 0.17f) {
                present[i] = !present[i];
            } else if (roll < 0.18f && i >= 10) {  // a new box in the old one's place
                auto fresh = std::make_shared<SceneObject>("Fresh");
                fresh->setLocalPosition(b.objects[i]->localPosition());
                HitBox& nb = fresh->add<HitBox>();
                nb.size = box.size;
                nb.reportContacts = box.reportContacts;
                b.objects[i] = fresh;
            }
        }
        std::vector<HitBox*> live;
        for (size_t i = 0; i < b.objects.size(); ++i)
            if (present[i]) live.push_back(b.objects[i]->get<HitBox>());
        Pairs now = everyPair(live), expected;
        std::set<std::pair<unsigned long long, unsigned long long>> touching;
        for (auto [first, second] : now) {
            unsigned long long i = first->object().id(), j = second->object().id();
            std::pair ids{std::min(i, j), std::max(i, j)};
            touching.insert(ids);
            if (!before.contains(ids)) expected.push_back({first, second});
        }
        ASSERT_EQ(contacts.begun(live), expected);
        before = std::move(touching);
    }
}

// A box that replaces a touching one is a new contact, even where memory is reused.
TEST(ContactsTest, AReplacedBoxBeginsItsOwnContact) {
    Boxes b;
    b.add({0, 0}, {1, 1}, true);
    b.add({0.5f, 0}, {1, 1}, false);
    Contacts contacts;
    ASSERT_EQ(contacts.begun(b.live).size(), 1u);
    b.objects.pop_back();
    b.live.pop_back();
    b.add({0.5f, 0}, {1, 1}, false);
    EXPECT_EQ(contacts.begun(b.live).size(), 1u);
}

}  // namespace
}  // namespace thimble
