// The six gestures of the hint hand, one small class each. Paces are a child's: a second to
// carry a tool, a third of a second between points, a quick press for a tap.
#include <algorithm>
#include <cmath>
#include <memory>

#include "frame/hint_motion.h"
#include "platform/hit_box.h"
#include "platform/ui.h"

namespace thimble {

namespace {

constexpr Vec2 kHover{0.55f, -0.55f};  // where the hand waits beside what it is about to press
constexpr float kApproach = 0.4f;     // lifted, from the hover place onto the target
constexpr float kPress = 0.2f;        // a tap's time on the screen
constexpr float kCarry = 0.9f;        // a picked-up tool to where its work starts

float smooth(float u) { return u * u * (3 - 2 * u); }

Vec2 lerp(Vec2 a, Vec2 b, float u) { return a + (b - a) * u; }

// Builds a path leg by leg, starting lifted beside the first place.
class PathBuilder {
public:
    explicit PathBuilder(Vec2 start) { path_.push_back({start + kHover, false, 0}); }
    PathBuilder& lifted(Vec2 at, float seconds) { return leg(at, false, seconds); }
    PathBuilder& down(Vec2 at, float seconds) { return leg(at, true, seconds); }
    PathBuilder& tap(Vec2 at) { return lifted(at, kApproach).down(at, kPress).lifted(at + kHover, kApproach); }
    PathBuilder& press(Vec2 at) { return lifted(at, kApproach).down(at, kPress / 2); }
    PathBuilder& lift() { return lifted(path_.back().at + kHover, kApproach); }
    HandPath done() { return std::move(path_); }

private:
    PathBuilder& leg(Vec2 at, bool down, float seconds) {
        path_.push_back({at, down, seconds});
        return *this;
    }
    HandPath path_;
};

float paceOr(const HintStep& s, float own) { return s.seconds > 0 ? s.seconds : own; }

bool whenInPlay(const HintStep& s) {
    return std::all_of(s.when.begin(), s.when.end(), [](const ObjRef& o) { return hintInPlay(o); });
}

// The first point of a chain still to be done (shown with its HitBox enabled).
std::optional<size_t> openPoint(const std::vector<ObjRef>& chain) {
    for (size_t k = 0; k < chain.size(); ++k)
        if (hintInPlay(chain[k])) return k;
    return std::nullopt;
}

std::optional<FieldFault> needs(bool have, const char* field, const char* what) {
    if (have) return std::nullopt;
    return FieldFault{field, what};
}

std::optional<FieldFault> needsChain(const HintStep& s) {
    for (size_t k = 0; k < s.chain.size(); ++k)
        if (!s.chain[k]) return FieldFault{"chain[" + std::to_string(k) + "]", "a point of a hint's chain cannot be none"};
    return needs(!s.chain.empty(), "chain", "this motion follows a chain of points: list at least one");
}

// From `from` to `to` with the finger down: a drag to a place.
class Glide : public HintMotion {
public:
    std::optional<FieldFault> fault(const HintStep& s) const override {
        if (auto f = needs(bool(s.from), "from", "a glide starts on an object")) return f;
        return needs(bool(s.to), "to", "a glide ends on an object");
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        if (!whenInPlay(s) || !hintInPlay(s.from) || !s.to) return std::nullopt;
        Vec2 a = hintTouchPoint(*s.from);
        return HandPlan{PathBuilder(a).press(a).down(hintTouchPoint(*s.to), paceOr(s, 1.0f)).lift().done()};
    }
};

// A press pulse on one control.
class Tap : public HintMotion {
public:
    bool carries() const override { return false; }
    std::optional<FieldFault> fault(const HintStep& s) const override {
        return needs(bool(s.from), "from", "a tap needs the object to press");
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        if (!whenInPlay(s) || !hintInPlay(s.from)) return std::nullopt;
        Vec2 a = hintTouchPoint(*s.from);
        return HandPlan{PathBuilder(a).tap(a).done()};
    }
};

// One control, then another that the first one brings (a tab, then one of its options).
class Taps : public HintMotion {
public:
    bool carries() const override { return false; }
    std::optional<FieldFault> fault(const HintStep& s) const override {
        if (auto f = needs(bool(s.from), "from", "taps need the first object to press")) return f;
        return needs(bool(s.to), "to", "taps need the second object to press");
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        if (!whenInPlay(s) || !hintInPlay(s.from) || !s.to) return std::nullopt;
        Vec2 a = hintTouchPoint(*s.from), b = hintTouchPoint(*s.to);
        return HandPlan{PathBuilder(a).tap(a).lifted(b + kHover, paceOr(s, 0.6f)).tap(b).done()};
    }
};

// The tool picked up and rubbed back and forth across an area: each turn is one stroke.
class Scrub : public HintMotion {
public:
    std::optional<FieldFault> fault(const HintStep& s) const override {
        if (auto f = needs(bool(s.from), "from", "a scrub needs the tool to pick up")) return f;
        return needs(bool(s.to), "to", "a scrub needs the area to rub");
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        if (!whenInPlay(s) || !hintInPlay(s.from) || !s.to) return std::nullopt;
        Vec2 a = hintTouchPoint(*s.from), centre = hintTouchPoint(*s.to);
        Vec2 side{s.reach, 0};
        PathBuilder b(a);
        b.press(a).down(centre + side, kCarry);
        for (int k = 0; k < s.strokes; ++k) b.down(k % 2 == 0 ? centre - side : centre + side, paceOr(s, 0.25f));
        return HandPlan{b.lift().done()};
    }
};

// The tool picked up and led along the chain, from the last point done through every open one.
class Trace : public HintMotion {
public:
    std::optional<FieldFault> fault(const HintStep& s) const override {
        if (auto f = needs(bool(s.from), "from", "a trace needs the tool to pick up")) return f;
        return needsChain(s);
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        std::optional<size_t> open = openPoint(s.chain);
        if (!whenInPlay(s) || !hintInPlay(s.from) || !open) return std::nullopt;
        Vec2 a = hintTouchPoint(*s.from);
        size_t start = *open == 0 ? 0 : *open - 1;
        PathBuilder b(a);
        b.press(a).down(hintTouchPoint(*s.chain[start]), kCarry);
        for (size_t k = start + 1; k < s.chain.size(); ++k) b.down(hintTouchPoint(*s.chain[k]), paceOr(s, 0.35f));
        return HandPlan{b.lift().done(), int(*open)};
    }
};

// A piece held and moved so that its stitch points pass `to` (the needle) in order: the
// finger leads the piece by where it holds it, each point's offset from the piece set against
// the needle, a little before the first and past the last.
class Seam : public HintMotion {
public:
    std::optional<FieldFault> fault(const HintStep& s) const override {
        if (auto f = needs(bool(s.from), "from", "a seam needs the piece to hold")) return f;
        if (auto f = needs(bool(s.to), "to", "a seam needs what its points pass")) return f;
        return needsChain(s);
    }
    std::optional<HandPlan> plan(const HintStep& s) const override {
        std::optional<size_t> open = openPoint(s.chain);
        if (!whenInPlay(s) || !hintInPlay(s.from) || !s.to || !open) return std::nullopt;
        Vec2 grip = hintTouchPoint(*s.from), piece = s.from->position().xy(), needle = hintTouchPoint(*s.to);
        std::vector<Vec2> along;
        for (size_t k = *open; k < s.chain.size(); ++k) along.push_back(needle - (hintTouchPoint(*s.chain[k]) - piece));
        Vec2 way = along.size() > 1 ? along.back() - along.front() : Vec2{1, 0};
        float length = std::hypot(way.x, way.y);
        Vec2 lead = length > 0 ? way * (kLead / length) : Vec2{kLead, 0};
        PathBuilder b(grip);
        b.press(grip).down(along.front() - lead, kCarry);
        for (Vec2 p : along) b.down(p, paceOr(s, 0.3f));
        return HandPlan{b.down(along.back() + lead, 0.3f).lift().done(), int(*open)};
    }

private:
    static constexpr float kLead = 0.35f;
};

struct Named {
    std::string_view name;
    std::unique_ptr<HintMotion> motion;
};

const std::vector<Named>& motions() {
    static const std::vector<Named> table = [] {
        std::vector<Named> t;
        t.push_back({"glide", std::make_unique<Glide>()});
        t.push_back({"scrub", std::make_unique<Scrub>()});
        t.push_back({"trace", std::make_unique<Trace>()});
        t.push_back({"seam", std::make_unique<Seam>()});
        t.push_back({"tap", std::make_unique<Tap>()});
        t.push_back({"taps", std::make_unique<Taps>()});
        return t;
    }();
    return table;
}

}  // namespace

const HintMotion* findHintMotion(std::string_view name) {
    for (const Named& n : motions())
        if (n.name == name) return n.motion.get();
    return nullptr;
}

bool hintInPlay(const ObjRef& o) {
    if (!o || !o->inPlay()) return false;  // a target destroyed this frame is gone already
    if (const HitBox* box = o->get<HitBox>(); box && !box->enabled) return false;
    const UiButton* button = o->get<UiButton>();
    return !button || (button->enabled && button->interactable);
}

Vec2 hintTouchPoint(const SceneObject& o) {
    if (const HitBox* box = o.get<HitBox>()) return box->bounds().center();
    if (const UiButton* button = o.get<UiButton>()) return button->rect().center();
    return o.position().xy();
}

float pathSeconds(const HandPath& path) {
    float total = 0;
    for (const HandKey& k : path) total += k.seconds;
    return total;
}

HandPose handAt(const HandPath& path, float t) {
    if (path.empty()) return {};
    for (size_t i = 1; i < path.size(); ++i) {
        const HandKey& leg = path[i];
        if (t < leg.seconds) return {lerp(path[i - 1].at, leg.at, smooth(t / leg.seconds)), leg.down};
        t -= leg.seconds;
    }
    return {path.back().at, path.back().down};
}

}  // namespace thimble
