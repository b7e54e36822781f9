#pragma once
// Which HitBoxes touch, frame by frame. Only a box that appeared, moved, changed size or
// began or stopped reporting is tested again, against the boxes in the grid cells it
// covers, so a frame costs time in line with what changed, and a still scene almost
// nothing. Pairs between two quiet boxes are never tested. Contacts are remembered by
// object id and component slot, never by address, so a box freed and another made in its
// place is new.
#include <cstddef>
#include <functional>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "platform/math.h"

namespace thimble {

class HitBox;

class Contacts {
public:
    // The pairs that touch now and did not in the last call, in the order of `boxes` (the
    // first of each pair comes earlier); of `boxes`, those live now can touch.
    std::vector<std::pair<HitBox*, HitBox*>> begun(const std::vector<HitBox*>& boxes);

private:
    struct Key {
        unsigned long long a, b;  // object id << 8 | component slot, the smaller first
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<unsigned long long>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    struct Cells {
        long long x0 = 0, y0 = 0, x1 = -1, y1 = -1;
        bool operator==(const Cells&) const = default;
    };
    enum class Place { Grid, Everywhere, Nowhere };  // in its cells; too large for them; NaN, touching nothing
    struct Entry {
        // What every call reads of every box comes first.
        HitBox* box = nullptr;            // nullptr: a free entry
        unsigned long long object = 0;    // its object's id, so a box at a freed one's address is new
        Box bounds;
        unsigned long long seen = 0;      // the call that last met it
        size_t at = 0;                    // its place in this call's `boxes`
        bool reports = false;
        Place place = Place::Nowhere;
        unsigned long long key = 0;
        Cells cells;
        unsigned long long looked = 0, found = 0;  // the test that last met it, and found it touching
        std::vector<unsigned> touching;   // the entries it touches
    };

    unsigned track(HitBox* box, unsigned long long object);
    void forget(unsigned e);
    void test(unsigned e);
    void rebuildGrid();
    void place(unsigned e);
    void unplace(unsigned e);
    void part(unsigned e, unsigned other);
    Cells cellsOf(const Box& b) const;

    std::vector<Entry> entries_;
    std::vector<unsigned> free_;
    std::unordered_map<HitBox*, unsigned> byBox_;
    std::vector<unsigned> slots_, next_;  // the entry of each live box of the last call; of this one
    std::vector<unsigned> changed_, removed_;
    std::vector<std::pair<unsigned, unsigned>> fresh_;
    size_t tracked_ = 0;
    unsigned long long call_ = 0, test_ = 0;
    // The grid: cells about the size of an average box, made again when the count of boxes
    // strays far from the count it was made for.
    float cell_ = 1;
    size_t gridFor_ = 0;
    bool gridMade_ = false;
    std::unordered_map<unsigned long long, std::vector<unsigned>> grid_;
    std::vector<unsigned> everywhere_;
    std::unordered_set<Key, KeyHash> touching_;
};

}  // namespace thimble
