#include "platform/contacts.h"

#include <gtest/gtest.h>

#include <algorithm>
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
