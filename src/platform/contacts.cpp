/*
 * Finds the pairs of hit boxes that begin to touch from one call to the next. begun() matches live
 * boxes to entries, notes which changed or went, updates the grid, and tests just the changed
 * ones. Lists refer to entries by index, since entries_ may move when it grows. A contact is
 * stored three times, in touching_ and in both entries' touching lists, and these must change
 * together. All grid updates come before the first test, so two boxes that both moved meet at
 * their new places.
 */
#include "platform/contacts.h"

#include <algorithm>
#include <cmath>

#include "platform/hit_box.h"

namespace thimble {

namespace {

constexpr long long kMaxCellsPerBox = 256;  // a larger box is tested against every box instead

// The slot takes the low 8 bits: object 5, slot 2 gives 5 * 256 + 2 = 1282.
unsigned long long slotOf(const HitBox& box) {
    const auto& comps = box.object().components();
    unsigned long long slot = 0;
    while (slot < comps.size() && comps[slot].get() != &box) ++slot;
    return box.object().id() << 8 | (slot & 0xFF);
}

// Two cells may get the same key and so share a list. That costs extra tests but makes no false
// contact, as test() compares the real bounds.
unsigned long long cellKey(long long x, long long y) {
    return (unsigned long long)(x) * 0x100000001B3ull ^ (unsigned long long)(y);
}

bool hasNan(const Box& b) { return std::isnan(b.min.x) || std::isnan(b.min.y) || std::isnan(b.max.x) || std::isnan(b.max.y); }

// NaN is unequal even to itself, so a box with a NaN edge counts as changed in every call.
bool sameBox(const Box& a, const Box& b) {
    return a.min.x == b.min.x && a.min.y == b.min.y && a.max.x == b.max.x && a.max.y == b.max.y;
}

// Fills the gap with the last element, so the list's order is not kept.
void removeOne(std::vector<unsigned>& list, unsigned value) {
    auto it = std::find(list.begin(), list.end(), value);
    if (it == list.end()) return;
    *it = list.back();
    list.pop_back();
}

}  // namespace

std::vector<std::pair<HitBox*, HitBox*>> Contacts::begun(const std::vector<HitBox*>& boxes) {
    ++call_;
    changed_.clear();
    removed_.clear();
    fresh_.clear();
    next_.clear();
    size_t kept = 0;  // entries of the last call met again
    for (size_t i = 0; i < boxes.size(); ++i) {
        HitBox* box = boxes[i];
        if (!box->live()) continue;
        const unsigned long long object = box->object().id();
        auto known = [&](unsigned e) {
            return entries_[e].box == box && entries_[e].object == object && entries_[e].seen != call_;
        };
        unsigned e;
        bool isNew = false;
        // If one box goes, those after it shift by a place and miss here; byBox_ then finds them.
        if (const size_t n = next_.size(); n < slots_.size() && known(slots_[n])) {
            e = slots_[n];  // most frames bring the same boxes in the same order
        } else if (auto it = byBox_.find(box); it != byBox_.end() && known(it->second)) {
            e = it->second;
        } else {
            e = track(box, object);
            isNew = true;
        }
        Entry& en = entries_[e];
        kept += !isNew;
        en.seen = call_;
        en.at = i;
        next_.push_back(e);
        const Box bounds = box->bounds();
        if (isNew || !sameBox(bounds, en.bounds) || en.reports != box->reportContacts) {
            en.bounds = bounds;
            en.reports = box->reportContacts;
            changed_.push_back(e);
        }
    }
    std::swap(slots_, next_);
    // tracked_ is still the last call's count. If that many old entries were met again, none has
    // gone and the scan is skipped.
    if (kept < tracked_)
        for (unsigned e = 0; e < entries_.size(); ++e)
            if (entries_[e].box && entries_[e].seen != call_) removed_.push_back(e);
    tracked_ = slots_.size();
    if (changed_.empty() && removed_.empty()) return {};

    for (unsigned e : removed_) forget(e);
    // A grid made for 100 boxes is made again at 217 or more, or at 41 or fewer. The last test
    // counts cells: emptied ones stay in grid_, so moving boxes would otherwise make it grow
    // without end.
    const bool remade = !gridMade_ || tracked_ > 2 * gridFor_ + 16 || 2 * tracked_ + 16 < gridFor_ ||
                        grid_.size() > 4 * tracked_ + 64;
    if (remade) {
        rebuildGrid();
    } else {
        for (unsigned e : changed_) {
            const Entry& en = entries_[e];
            if (en.place == Place::Grid && !hasNan(en.bounds) && cellsOf(en.bounds) == en.cells) continue;  // same cells
            unplace(e);
            place(e);
        }
    }
    for (unsigned e : changed_) test(e);
    for (unsigned e : removed_) free_.push_back(e);  // only now, so no test met a reused entry

    std::vector<std::pair<size_t, size_t>> order;
    order.reserve(fresh_.size());
    // The smaller index goes first, and sorting then makes the result independent of the order of
    // the tests.
    for (auto [e, o] : fresh_) order.push_back(std::minmax(entries_[e].at, entries_[o].at));
    std::sort(order.begin(), order.end());
    std::vector<std::pair<HitBox*, HitBox*>> out;
    out.reserve(order.size());
    for (auto [i, j] : order) out.push_back({boxes[i], boxes[j]});
    return out;
}

unsigned Contacts::track(HitBox* box, unsigned long long object) {
    unsigned e;
    if (!free_.empty()) {
        e = free_.back();
        free_.pop_back();
    } else {
        e = unsigned(entries_.size());
        entries_.emplace_back();
    }
    Entry& en = entries_[e];
    en.box = box;
    en.object = object;
    // A reused entry may keep old looked and found marks, but test_ only counts up, so they match
    // no later test.
    en.key = slotOf(*box);
    en.place = Place::Nowhere;
    en.touching.clear();
    byBox_[box] = e;
    return e;
}

// A box no longer live: its contacts end and it leaves the grid.
void Contacts::forget(unsigned e) {
    Entry& en = entries_[e];
    while (!en.touching.empty()) part(e, en.touching.back());
    unplace(e);
    // A new box at the same address may have been tracked earlier in this call, and byBox_ then
    // points to its entry, which must stay. The old pointer serves only as a key here, as its box
    // may be gone.
    if (auto it = byBox_.find(en.box); it != byBox_.end() && it->second == e) byBox_.erase(it);
    en.box = nullptr;
}

void Contacts::part(unsigned e, unsigned other) {
    Entry& a = entries_[e];
    Entry& b = entries_[other];
    // The smaller key goes first, as in test(), or the pair would not be found.
    touching_.erase({std::min(a.key, b.key), std::max(a.key, b.key)});
    removeOne(a.touching, other);
    removeOne(b.touching, e);
}

// Tests a changed box against every box it could touch: the pairs it now makes are
// recorded (and are fresh if they were not touching), the pairs it no longer makes part.
void Contacts::test(unsigned e) {
    Entry& en = entries_[e];
    const unsigned long long mark = ++test_;
    // Marking the box itself first keeps it from meeting itself in its own cells.
    en.looked = mark;
    auto meet = [&](unsigned o) {
        Entry& other = entries_[o];
        if (other.looked == mark) return;  // a box in several of its cells
        other.looked = mark;
        if (other.object == en.object || !(en.reports || other.reports) || !en.bounds.intersects(other.bounds)) return;
        other.found = mark;
        if (touching_.insert({std::min(en.key, other.key), std::max(en.key, other.key)}).second) {
            en.touching.push_back(o);
            other.touching.push_back(e);
            fresh_.push_back({e, o});
        }
    };
    switch (en.place) {
        case Place::Grid:
            for (unsigned o : everywhere_) meet(o);
            for (long long y = en.cells.y0; y <= en.cells.y1; ++y)
                for (long long x = en.cells.x0; x <= en.cells.x1; ++x)
                    if (auto it = grid_.find(cellKey(x, y)); it != grid_.end())
                        for (unsigned o : it->second) meet(o);
            break;
        case Place::Everywhere:
            for (unsigned o : slots_) meet(o);
            break;
        case Place::Nowhere:
            break;
    }
    // Contacts without this test's mark have ended. A box placed Nowhere met nothing, so it loses
    // them all.
    for (size_t k = 0; k < en.touching.size();) {
        unsigned o = en.touching[k];
        if (entries_[o].found == mark) ++k;
        else part(e, o);  // swaps the last partner into place k
    }
}

Contacts::Cells Contacts::cellsOf(const Box& b) const {
    // Clamping brings infinite edges into a range that converts to an integer. Rounding down puts
    // -0.5 in cell -1, not in cell 0 with 0.5.
    auto at = [&](float v) { return (long long)std::floor(std::clamp(v / cell_, -1e9f, 1e9f)); };
    return Cells{at(b.min.x), at(b.min.y), at(b.max.x), at(b.max.y)};
}

void Contacts::rebuildGrid() {
    grid_.clear();
    everywhere_.clear();
    float extent = 0;
    size_t n = 0;
    for (unsigned e : slots_) {
        const Box& b = entries_[e].bounds;
        float size = (b.max.x - b.min.x) + (b.max.y - b.min.y);
        // Infinite and NaN sizes would spoil the average. Boxes of 1 x 1 and 3 x 1 add up to 6,
        // and 6 / 4 gives cells of 1.5.
        if (std::isfinite(size)) extent += size, ++n;
    }
    // Cells about the size of an average box keep both the cells per box and the boxes per cell few.
    cell_ = std::clamp(n ? extent / float(2 * n) : 1.0f, 0.05f, 100.0f);
    gridFor_ = tracked_;
    gridMade_ = true;
    for (unsigned e : slots_) place(e);
}

void Contacts::place(unsigned e) {
    Entry& en = entries_[e];
    if (hasNan(en.bounds)) {
        en.place = Place::Nowhere;
        return;
    }
    en.cells = cellsOf(en.bounds);
    const Cells& c = en.cells;
    // The clamp in cellsOf() limits each side to about 2e9 cells, so the product, about 4e18,
    // still fits.
    if ((c.x1 - c.x0 + 1) * (c.y1 - c.y0 + 1) > kMaxCellsPerBox) {
        en.place = Place::Everywhere;
        everywhere_.push_back(e);
        return;
    }
    en.place = Place::Grid;
    for (long long y = c.y0; y <= c.y1; ++y)
        for (long long x = c.x0; x <= c.x1; ++x) grid_[cellKey(x, y)].push_back(e);
}

// Uses the cells saved by place(), because bounds may already hold the new position. Neither
// en.cells nor cell_ may change while the box is in the grid, or its old index would be left
// behind.
void Contacts::unplace(unsigned e) {
    Entry& en = entries_[e];
    if (en.place == Place::Everywhere) removeOne(everywhere_, e);
    if (en.place == Place::Grid)
        for (long long y = en.cells.y0; y <= en.cells.y1; ++y)
            for (long long x = en.cells.x0; x <= en.cells.x1; ++x)
                if (auto it = grid_.find(cellKey(x, y)); it != grid_.end()) removeOne(it->second, e);
    en.place = Place::Nowhere;
}

}  // namespace thimble
