#pragma once
// The drawing order of the world's items: a stable sort by sorting key, reused from
// the last frame while the keys come in the same sequence, so a scene where nothing
// changed layer or order is not sorted again.
#include <algorithm>
#include <numeric>
#include <vector>

#include "platform/sorting_layer.h"

namespace thimble {

class DrawOrder {
public:
    // Indices into `keys` in drawing order.
    const std::vector<size_t>& of(const std::vector<SortKey>& keys) {
        if (keys == keys_) return order_;
        keys_ = keys;
        order_.resize(keys.size());
        std::iota(order_.begin(), order_.end(), size_t(0));
        std::stable_sort(order_.begin(), order_.end(), [&](size_t a, size_t b) { return keys[a] < keys[b]; });
        return order_;
    }

private:
    std::vector<SortKey> keys_;
    std::vector<size_t> order_;
};

}  // namespace thimble
