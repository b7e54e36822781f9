/*
 * Turns the scene into a flat list of draw items: world sprites and particles first, by sorting
 * key, then the canvases. The builder keeps one entry per drawable, numbered as in the index, and
 * does little between frames: far sprites that moved are placed again, near entries are looked at,
 * and the world part is sorted and rewritten only when resort_ is set, else refreshed in place.
 * The canvas part is collected again on each build. The index must be current before a build, and
 * the same output list must come back for its items to be reused.
 */
#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/camera.h"
#include "platform/draw_list_builder.h"
#include "platform/engine.h"
#include "platform/particle_effect.h"
#include "platform/sorting_layer.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

namespace {
// Beyond what a picture's corners reach at any rotation, so rounding to pixels never shows a gap.
constexpr float kViewMargin = 0.1f;

Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

using Placement = DrawListBuilder::Placement;

// Where a picture of `size` on `o` is drawn: its pivot, not its centre, sits on the object.
Placement placed(const SceneObject& o, Vec2 size, Vec2 pivot) {
    // A 2 x 1 picture with pivot {0, 0}, unscaled and turned 90 degrees: the offset to its centre
    // is (1, 0.5), which turns into (-0.5, 1). The offset uses the scaled size, so the pivot stays
    // on the object at any scale.
    Vec2 s = o.worldScale();
    Placement p{o.position().xy(), {size.x * s.x, size.y * s.y}, o.rotation().z};
    if (pivot == Vec2{0.5f, 0.5f}) return p;
    Vec2 off{(0.5f - pivot.x) * p.size.x, (0.5f - pivot.y) * p.size.y};
    float a = p.rotation * 3.14159265f / 180.0f;
    p.center = p.center + Vec2{off.x * std::cos(a) - off.y * std::sin(a), off.x * std::sin(a) + off.y * std::cos(a)};
    return p;
}

Placement placed(const ParticleEffect& fx, const Particle& q) {
    // A particle without a lifetime counts as fully aged, which also avoids dividing by zero. Size
    // runs linearly from its own to endSize times that: size 2 with endSize 0.5 is 1.5 at half its
    // life.
    float t = q.life > 0 ? q.age / q.life : 1;
    float size = q.size * (1 + (fx.endSize - 1) * t);
    return {q.pos, {size, size}, q.rotation};
}

// Whether any of a picture can show on a screen of any shape the camera fills (NaN counts as
// showing), so the list does not depend on the window's size.
bool mayShow(const Placement& p) {
    // Half of width plus height is never less than half the diagonal, so no rotation needs to be
    // looked at: a 3 x 4 picture gets 3.5 where 2.5 is needed, plus the margin. A mirrored picture
    // has a negative size, hence fabs.
    float reach = (std::fabs(p.size.x) + std::fabs(p.size.y)) / 2 + kViewMargin;  // at least the half diagonal
    return !(std::fabs(p.center.x) > Camera::kWidestView / 2 + reach ||
             std::fabs(p.center.y) > Camera::kTallestView / 2 + reach);
}

// Every field is set, so an item kept from the last frame carries nothing of what it was.
void setPicture(DrawItem& d, const std::string& image, const Placement& p, Rgba tint, bool ui,
                const std::string& layer, const std::string& object) {
    // Without an image the item is a plain rectangle in the tint, so an image on a canvas with no
    // sprite name still draws.
    d.kind = image.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
    d.image = image;
    d.text.clear();
    d.center = p.center;
    d.size = p.size;
    d.rotation = p.rotation;
    d.tint = tint;
    d.fontSize = d.wrapWidth = 0;
    d.bold = false;
    d.ui = ui;
    d.layer = layer;
    d.object = object;
}

void setText(DrawItem& d, const SceneObject& o, const UiText& txt, const std::string& layer) {
    // Text takes only the object's vertical scale, without its sign, and stays upright whatever
    // the object's rotation. Wrap width grows by the same factor as the font.
    float s = std::fabs(o.worldScale().y);
    d.kind = DrawItem::Kind::Text;
    d.image.clear();
    d.text = txt.text;
    d.center = o.position().xy();
    d.size = {};
    d.rotation = 0;
    d.tint = txt.color;
    d.fontSize = txt.fontSize * s;
    d.wrapWidth = txt.width * s;
    d.bold = txt.bold;
    d.ui = true;
    d.layer = layer;
    d.object = o.name();
}

// Hands out a list's items in turn, reusing those it has.
class Items {
public:
    Items(DrawList& out, size_t from) : out_(out), at_(from) {}
    // The reference holds only until the next call, since growing the list may move its items.
    DrawItem& next() {
        if (at_ == out_.size()) out_.emplace_back();
        return out_[at_++];
    }
    // Drops what is left over from a longer earlier list; without it, stale items would still be
    // drawn.
    void finish() { out_.resize(at_); }

private:
    DrawList& out_;
    size_t at_;
};

void collectUi(const SceneObject& o, const std::string& layer, Items& out) {
    // An inactive object hides its whole subtree, because the recursion stops here. The canvas's
    // own ancestors are covered by the inPlay test in build.
    if (!o.activeSelf() || o.destroyed()) return;
    for (auto& c : o.components()) {
        if (!c->enabled) continue;
        if (auto* img = dynamic_cast<const UiImage*>(c.get())) {
            Rgba tint = img->color;
            Vec2 size = img->size;
            auto* b = o.get<UiButton>();
            if (b && b->pressed) {  // the pressed look: a little smaller and darker
                size = size * 0.92f;
                tint = times(tint, {0.85f, 0.85f, 0.85f, 1});
            }
            // Adds to the pressed look: a button that is both ends at 0.85 * 0.8 = 0.68 of its
            // colour.
            if (b && !b->interactable) tint = times(tint, {0.8f, 0.8f, 0.8f, 1});
            setPicture(out.next(), img->sprite, placed(o, size, {0.5f, 0.5f}), tint, true, layer, o.name());
        } else if (auto* pic = dynamic_cast<const UiPicture*>(c.get())) {
            if (!pic->texture.empty())
                setPicture(out.next(), pic->texture, placed(o, pic->size, {0.5f, 0.5f}), {}, true, layer, o.name());
        } else if (auto* sv = dynamic_cast<const SpriteView*>(c.get())) {
            if (sv->drawing && !sv->sprite.empty())
                setPicture(out.next(), sv->sprite, placed(o, sv->size(), sv->pivot()), sv->tint, true, layer, o.name());
        } else if (auto* txt = dynamic_cast<const UiText*>(c.get())) {
            if (!txt->text.empty()) setText(out.next(), o, *txt, layer);
        }
    }
    for (auto& ch : o.children())
        if (!ch->get<UiCanvas>()) collectUi(*ch, layer, out);  // a nested canvas draws on its own
}

DrawItem pictureItem(const SceneObject& o, const std::string& image, Vec2 size, Vec2 pivot, Rgba tint, bool ui) {
    DrawItem d;
    setPicture(d, image, placed(o, size, pivot), tint, ui, std::string(), o.name());
    return d;
}

// Takes no notice of enabled, active or drawing flags, so pictures that are hidden now but may
// appear later are listed too. The layer stays empty except for particles.
void collectSprites(const SceneObject& o, DrawList& out) {
    for (auto& c : o.components()) {
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && !sv->sprite.empty())
            out.push_back(pictureItem(o, sv->sprite, sv->size(), sv->pivot(), sv->tint, false));
        else if (auto* img = dynamic_cast<const UiImage*>(c.get()); img && !img->sprite.empty())
            out.push_back(pictureItem(o, img->sprite, img->size, {0.5f, 0.5f}, img->color, true));
        else if (auto* pic = dynamic_cast<const UiPicture*>(c.get()); pic && !pic->texture.empty())
            out.push_back(pictureItem(o, pic->texture, pic->size, {0.5f, 0.5f}, {}, true));
        else if (auto* txt = dynamic_cast<const UiText*>(c.get()); txt && !txt->text.empty())
            setText(out.emplace_back(), o, *txt, std::string());
        else if (auto* fx = dynamic_cast<const ParticleEffect*>(c.get()))
            for (const std::string& image : fx->sprites)  // at the largest a particle starts at
                setPicture(out.emplace_back(), image, {o.position().xy(), {fx->size.y, fx->size.y}, 0}, {}, false,
                           fx->sortingLayer, o.name());
    }
    for (auto& ch : o.children()) collectSprites(*ch, out);
}

// Sets a string only when it differs, so an item that did not change is only read.
void assign(std::string& to, const std::string& from) {
    if (to != from) to = from;
}

// Leaves text, font fields and the ui flag alone: setPicture already set them for a world picture
// when writeWorld filled this same slot.
void refreshPicture(DrawItem& d, const std::string& image, const Placement& p, Rgba tint, const std::string& layer,
                    const std::string& object) {
    d.kind = image.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
    assign(d.image, image);
    d.center = p.center;
    d.size = p.size;
    d.rotation = p.rotation;
    d.tint = tint;
    assign(d.layer, layer);
    assign(d.object, object);
}

// A particle's picture and its tint, faded with its age when the effect fades.
const std::string& particleImage(const ParticleEffect& fx, const Particle& q) {
    static const std::string kNoImage;
    // The modulo brings any sprite number into range, and the static empty string gives the
    // returned reference something lasting to point at.
    return fx.sprites.empty() ? kNoImage : fx.sprites[size_t(q.sprite) % fx.sprites.size()];
}

Rgba particleTint(const ParticleEffect& fx, const Particle& q) {
    Rgba tint = q.color;
    if (fx.fade) {
        float t = q.life > 0 ? q.age / q.life : 1;
        // Fades slowly at first and fast at the end: at half its life a particle keeps 0.75 of its
        // alpha, at 0.9 only 0.19.
        tint.a *= 1 - t * t;
    }
    return tint;
}

}  // namespace

DrawList spritesOf(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    DrawList out;
    for (auto& r : roots) collectSprites(*r, out);
    return out;
}

void DrawListBuilder::buildFresh(const SceneIndex& index, DrawList& out) {
    DrawListBuilder fresh;
    fresh.watching_ = false;  // the kept list's notes stay the kept list's
    fresh.build(index, out);
}

void DrawListBuilder::build(const SceneIndex& index, DrawList& out) {
    // Entry numbers are positions in index.drawables and their items are positions in one
    // particular list, so a new listing or another output list makes both meaningless and
    // everything starts over.
    if (listing_ != index.listing() || filled_ != &out) {
        list(index);
        filled_ = &out;
        resort_ = true;
    } else if (watching_) {
        SceneObject::takeNotes(notes_);
        for (const SceneObject* o : notes_)
            if (auto it = byObject_.find(o); it != byObject_.end())
                for (size_t k = it->second; k != npos; k = entries_[k].nextOfObject)
                    if (index.drawables[k].sprite && !entries_[k].near) place(index, k);
    }
    // Backwards, so an entry that leaves (swapped out for the last) takes no other's turn.
    for (size_t n = near_.size(); n-- > 0;) look(index, near_[n]);
    // Clears the flag as it reads it. Refreshing is only right while the order and each entry's
    // item count are those of the last writeWorld.
    if (std::exchange(resort_, false)) {
        sortWorld();
        writeWorld(index, out);
    } else {
        for (size_t k : order_) refresh(index, k, out);
    }
    canvases_.clear();
    for (const UiCanvas* c : index.canvases)
        if (c->enabled && c->object().inPlay()) canvases_.push_back(c);
    // Stable, so canvases with equal keys keep the index's order from frame to frame.
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return sortKey(a->sortingLayer, a->order) < sortKey(b->sortingLayer, b->order);
    });
    // Starts right behind the world items, writing over the canvas items of the last build.
    Items items(out, worldItems_);
    for (const UiCanvas* c : canvases_) collectUi(c->object(), c->sortingLayer, items);
    items.finish();
}

void DrawListBuilder::list(const SceneIndex& index) {
    listing_ = index.listing();
    entries_.assign(index.drawables.size(), Entry{});
    near_.clear();
    order_.clear();
    worldItems_ = 0;
    byObject_.clear();
    if (watching_) SceneObject::takeNotes(notes_);  // what moved so far is in the placements made now
    for (size_t k = index.drawables.size(); k-- > 0;) {  // backwards, so each object's chain runs forwards
        const SceneIndex::Drawable& d = index.drawables[k];
        SceneObject& o = d.sprite ? d.sprite->object() : d.particles->object();
        // With drawables 2 and 5 on one object, 5 comes first and ends the chain; then 2 links to
        // 5 and becomes the head.
        auto [first, isNew] = byObject_.try_emplace(&o, k);
        entries_[k].nextOfObject = isNew ? npos : first->second;
        first->second = k;
        if (watching_) o.watch();
        if (d.sprite) place(index, k);
        else setNear(k, true);
    }
}

void DrawListBuilder::place(const SceneIndex& index, size_t k) {
    const SpriteView& s = *index.drawables[k].sprite;
    Entry& e = entries_[k];
    // Version, size and pivot are what the placement was worked out from; look compares them to
    // tell when it is out of date.
    e.version = s.object().worldVersion();
    e.size = s.size();
    e.pivot = s.pivot();
    e.at = placed(s.object(), e.size, e.pivot);
    setNear(k, mayShow(e.at));
    if (!e.near && e.shown) {
        // look visits only near entries, so one that leaves has to be taken off show here, and the
        // list written again without it.
        e.shown = false;
        resort_ = true;
    }
}

void DrawListBuilder::setNear(size_t k, bool near) {
    Entry& e = entries_[k];
    if (e.near == near) return;
    e.near = near;
    if (near) {
        e.nearAt = near_.size();
        near_.push_back(k);
    } else {
        // Fills the hole with the last element, so removal takes constant time: dropping 4 from
        // {4, 7, 9} leaves {9, 7}, and entry 9 now records place 0. The order of near_ carries no
        // meaning, as sortWorld sorts.
        const size_t last = near_.back();
        near_[e.nearAt] = last;
        entries_[last].nearAt = e.nearAt;
        near_.pop_back();
    }
}

void DrawListBuilder::look(const SceneIndex& index, size_t k) {
    const SceneIndex::Drawable& d = index.drawables[k];
    Entry& e = entries_[k];
    bool show;
    SortKey key;
    size_t want = 1;
    if (const SpriteView* s = d.sprite) {
        const SceneObject& o = s->object();
        // May clear e.near through place, so show is worked out only afterwards.
        if (o.worldVersion() != e.version || !(s->size() == e.size) || !(s->pivot() == e.pivot)) place(index, k);
        show = e.near && s->enabled && s->drawing && !s->sprite.empty() && o.inPlay();
        key = sortKey(s->sortingLayer, s->order);
    } else {
        const ParticleEffect& fx = *d.particles;
        show = fx.enabled && fx.object().inPlay();
        key = sortKey(fx.sortingLayer, fx.order);
        want = 0;
        // Effects stay near whatever their position; their particles are tested one by one, and
        // want is the number of items they need.
        if (show)
            for (const Particle& q : fx.particles()) want += mayShow(placed(fx, q));
    }
    // A changed key or count matters only for something shown. A changed count would shift the
    // items of every later entry.
    if (show != e.shown || (show && (!(key == e.key) || want != e.count))) resort_ = true;
    e.shown = show;
    e.key = key;
    e.want = want;
}

// By sorting key, then in the index's order: hierarchy order, each effect's particles together.
void DrawListBuilder::sortWorld() {
    order_.clear();
    for (size_t k : near_)
        if (entries_[k].shown) order_.push_back(k);
    // The index breaks ties, so the result is fully determined although std::sort is not stable.
    std::sort(order_.begin(), order_.end(), [this](size_t a, size_t b) {
        const SortKey ka = entries_[a].key, kb = entries_[b].key;
        return ka < kb || (ka == kb && a < b);
    });
}

void DrawListBuilder::writeWorld(const SceneIndex& index, DrawList& out) {
    Items items(out, 0);
    size_t at = 0;
    for (size_t k : order_) {
        Entry& e = entries_[k];
        // Items are handed out back to back: entries wanting 1, 3 and 1 start at 0, 1 and 4, and
        // worldItems_ ends at 5.
        e.item = at;
        e.count = e.want;
        at += e.want;
        const SceneIndex::Drawable& d = index.drawables[k];
        if (const SpriteView* s = d.sprite) {
            setPicture(items.next(), s->sprite, e.at, s->tint, false, s->sortingLayer, s->object().name());
            continue;
        }
        const ParticleEffect& fx = *d.particles;
        // Must pass the same particles as the count in look, or the next entry's item number would
        // be wrong.
        for (const Particle& q : fx.particles())
            if (Placement p = placed(fx, q); mayShow(p))
                setPicture(items.next(), particleImage(fx, q), p, particleTint(fx, q), false, fx.sortingLayer,
                           fx.object().name());
    }
    worldItems_ = at;
    items.finish();
}

void DrawListBuilder::refresh(const SceneIndex& index, size_t k, DrawList& out) {
    const Entry& e = entries_[k];
    const SceneIndex::Drawable& d = index.drawables[k];
    if (const SpriteView* s = d.sprite) {
        refreshPicture(out[e.item], s->sprite, e.at, s->tint, s->sortingLayer, s->object().name());
        return;
    }
    const ParticleEffect& fx = *d.particles;
    // Stays within the entry's own items, because look asks for a rewrite whenever the number of
    // visible particles differs from count.
    size_t at = e.item;
    for (const Particle& q : fx.particles())
        if (Placement p = placed(fx, q); mayShow(p))
            refreshPicture(out[at++], particleImage(fx, q), p, particleTint(fx, q), fx.sortingLayer, fx.object().name());
}

DrawList Engine::buildDrawList() const {
    DrawList out;
    // Brings the index up to date first, then builds a separate list from nothing, leaving the
    // kept one as it is.
    index_.refresh(roots_);
    DrawListBuilder::buildFresh(index_, out);
    return out;
}

}  // namespace thimble
