#include "platform/contacts.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

#include "platform/hit_box.h"

namespace thimble {

namespace {

constexpr long long kMaxCellsPerBox = 256;  // a larger box is tested against every box instead

unsigned long long slotOf(const HitBox& box) {
    const auto& comps = box.object().components();
    unsigned long long slot = 0;
    while (slot < comps.size() && comps[slot].get() != &box) ++slot;
    return box.object().id() << 8 | (slot & 0xFF);
}

struct Cells {
    long long x0, y0, x1, y1;
    long long count() const { return (x1 - x0 + 1) * (y1 - y0 + 1); }
};

}  // namespace

std::vector<std::pair<HitBox*, HitBox*>> Contacts::begun(const std::vector<HitBox*>& live) {
    const size_t n = live.size();
    std::vector<Box> bounds(n);
    float extent = 0;
    bool anyReporter = false;
    for (size_t i = 0; i < n; ++i) {
        bounds[i] = live[i]->bounds();
        extent += (bounds[i].max.x - bounds[i].min.x) + (bounds[i].max.y - bounds[i].min.y);
        anyReporter |= live[i]->reportContacts;
    }
    std::unordered_set<Key, KeyHash> now;
    std::vector<std::pair<size_t, size_t>> fresh;
    if (anyReporter) {
        // Cells about the size of an average box keep both the cells per box and the boxes per cell few.
        const float cell = std::clamp(extent / float(2 * n), 0.05f, 100.0f);
        auto cellsOf = [&](const Box& b) {
            auto at = [&](float v) { return (long long)std::floor(std::clamp(v / cell, -1e9f, 1e9f)); };
            return Cells{at(b.min.x), at(b.min.y), at(b.max.x), at(b.max.y)};
        };
        auto cellKey = [](long long x, long long y) { return (unsigned long long)(x) * 0x100000001B3ull ^ (unsigned long long)(y); };
        std::unordered_map<unsigned long long, std::vector<size_t>> grid;
        std::vector<size_t> oversized;
        for (size_t i = 0; i < n; ++i) {
            Cells c = cellsOf(bounds[i]);
            if (c.count() > kMaxCellsPerBox) {
                oversized.push_back(i);
                continue;
            }
            for (long long y = c.y0; y <= c.y1; ++y)
                for (long long x = c.x0; x <= c.x1; ++x) grid[cellKey(x, y)].push_back(i);
        }
        std::vector<size_t> seen(n, n);  // the reporter that last looked at each box
        auto test = [&](size_t i, size_t j) {
            if (seen[j] == i || j == i) return;
            seen[j] = i;
            if (&live[i]->object() == &live[j]->object() || !bounds[i].intersects(bounds[j])) return;
            size_t first = std::min(i, j), second = std::max(i, j);
            unsigned long long a = slotOf(*live[i]), b = slotOf(*live[j]);
            Key key{std::min(a, b), std::max(a, b)};
            if (!now.insert(key).second) return;  // two reporters find each other twice
            if (!touching_.contains(key)) fresh.push_back({first, second});
        };
        for (size_t i = 0; i < n; ++i) {
            if (!live[i]->reportContacts) continue;
            Cells c = cellsOf(bounds[i]);
            if (c.count() > kMaxCellsPerBox) {
                for (size_t j = 0; j < n; ++j) test(i, j);
                continue;
            }
            for (size_t j : oversized) test(i, j);
            for (long long y = c.y0; y <= c.y1; ++y)
                for (long long x = c.x0; x <= c.x1; ++x)
                    if (auto it = grid.find(cellKey(x, y)); it != grid.end())
                        for (size_t j : it->second) test(i, j);
        }
    }
    touching_ = std::move(now);
    std::sort(fresh.begin(), fresh.end());
    std::vector<std::pair<HitBox*, HitBox*>> out;
    out.reserve(fresh.size());
    for (auto [i, j] : fresh) out.push_back({live[i], live[j]});
    return out;
}

}  // namespace thimble
