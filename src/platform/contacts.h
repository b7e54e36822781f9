#pragma once
// Which HitBoxes touch, frame by frame. Only boxes that report contacts are tested,
// each against the boxes in the grid cells it covers, so a frame costs time in line
// with the number of boxes, not its square. Contacts are remembered by object id and
// component slot, never by address, so a box freed and another made in its place is new.
#include <cstddef>
#include <functional>
#include <unordered_set>
#include <utility>
#include <vector>

namespace thimble {

class HitBox;

class Contacts {
public:
    // The pairs that touch now and did not in the last call, in the order of `live`
    // (the first of each pair comes earlier); `live` holds every box that can touch.
    std::vector<std::pair<HitBox*, HitBox*>> begun(const std::vector<HitBox*>& live);

private:
    struct Key {
        unsigned long long a, b;  // object id << 8 | component slot, the smaller first
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const { return std::hash<unsigned long long>()(k.a * 0x9E3779B97F4A7C15ull ^ k.b); }
    };
    std::unordered_set<Key, KeyHash> touching_;
};

}  // namespace thimble
