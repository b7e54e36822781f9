#include <algorithm>
#include <cmath>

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
    Vec2 s = o.worldScale();
    Placement p{o.position().xy(), {size.x * s.x, size.y * s.y}, o.rotation().z};
    if (pivot == Vec2{0.5f, 0.5f}) return p;
    Vec2 off{(0.5f - pivot.x) * p.size.x, (0.5f - pivot.y) * p.size.y};
    float a = p.rotation * 3.14159265f / 180.0f;
    p.center = p.center + Vec2{off.x * std::cos(a) - off.y * std::sin(a), off.x * std::sin(a) + off.y * std::cos(a)};
    return p;
}

Placement placed(const ParticleEffect& fx, const Particle& q) {
    float t = q.life > 0 ? q.age / q.life : 1;
    float size = q.size * (1 + (fx.endSize - 1) * t);
    return {q.pos, {size, size}, q.rotation};
}

// Whether any of a picture can show on a screen of any shape the camera fills (NaN counts as
// showing), so the list does not depend on the window's size.
bool mayShow(const Placement& p) {
    float reach = (std::fabs(p.size.x) + std::fabs(p.size.y)) / 2 + kViewMargin;  // at least the half diagonal
    return !(std::fabs(p.center.x) > Camera::kWidestView / 2 + reach ||
             std::fabs(p.center.y) > Camera::kTallestView / 2 + reach);
}

// Every field is set, so an item kept from the last frame carries nothing of what it was.
void setPicture(DrawItem& d, const std::string& image, const Placement& p, Rgba tint, bool ui,
                const std::string& layer, const std::string& object) {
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
    DrawItem& next() {
        if (at_ == out_.size()) out_.emplace_back();
        return out_[at_++];
    }
    void finish() { out_.resize(at_); }

private:
    DrawList& out_;
    size_t at_;
};

void collectUi(const SceneObject& o, const std::string& layer, Items& out) {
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
            if (b && !b->interactable) tint = times(tint, {0.8f, 0.8f, 0.8f, 1});
            setPicture(out.next(), img->sprite, placed(o, size, {0.5f, 0.5f}), tint, true, layer, o.name());
        } else if (auto* pic = dynamic_cast<const UiPicture*>(c.get())) {
            if (!pic->texture.empty())
                setPicture(out.next(), pic->texture, placed(o, pic->size, {0.5f, 0.5f}), {}, true, layer, o.name());
        } else if (auto* sv = dynamic_cast<const SpriteView*>(c.get())) {
            if (sv->drawing && !sv->sprite.empty())
                setPicture(out.next(), sv->sprite, placed(o, sv->size, sv->pivot), sv->tint, true, layer, o.name());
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

void collectSprites(const SceneObject& o, DrawList& out) {
    for (auto& c : o.components()) {
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && !sv->sprite.empty())
            out.push_back(pictureItem(o, sv->sprite, sv->size, sv->pivot, sv->tint, false));
        else if (auto* img = dynamic_cast<const UiImage*>(c.get()); img && !img->sprite.empty())
            out.push_back(pictureItem(o, img->sprite, img->size, {0.5f, 0.5f}, img->color, true));
        else if (auto* pic = dynamic_cast<const UiPicture*>(c.get()); pic && !pic->texture.empty())
            out.push_back(pictureItem(o, pic->texture, pic->size, {0.5f, 0.5f}, {}, true));
    }
    for (auto& ch : o.children()) collectSprites(*ch, out);
}
}  // namespace

DrawList spritesOf(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    DrawList out;
    for (auto& r : roots) collectSprites(*r, out);
    return out;
}

void DrawListBuilder::build(const SceneIndex& index, DrawList& out) {
    world_.clear();
    keys_.clear();
    if (keptListing_ != index.listing()) {
        kept_.assign(index.drawables.size(), Kept{});
        keptListing_ = index.listing();
    }
    for (size_t k = 0; k < index.drawables.size(); ++k) {
        const SceneIndex::Drawable& d = index.drawables[k];
        if (const SpriteView* s = d.sprite) {
            if (!s->enabled || !s->drawing || s->sprite.empty() || !s->object().inPlay()) continue;
            Kept& kept = kept_[k];
            const unsigned version = s->object().worldVersion();
            if (!kept.valid || kept.version != version || !(kept.size == s->size) || !(kept.pivot == s->pivot))
                kept = {true, version, s->size, s->pivot, placed(s->object(), s->size, s->pivot)};
            if (!mayShow(kept.at)) continue;
            world_.push_back({d, 0, kept.at});
            keys_.push_back(sortKey(s->sortingLayer, s->order));
        } else {
            const ParticleEffect& fx = *d.particles;
            if (!fx.enabled || !fx.object().inPlay()) continue;
            const SortKey key = sortKey(fx.sortingLayer, fx.order);
            const auto& particles = fx.particles();
            for (size_t i = 0; i < particles.size(); ++i) {
                Placement p = placed(fx, particles[i]);
                if (!mayShow(p)) continue;
                world_.push_back({d, int(i), p});
                keys_.push_back(key);
            }
        }
    }
    Items items(out, 0);
    for (size_t i : order_.of(keys_)) {
        const Placed& w = world_[i];
        const Placement& p = w.at;
        if (const SpriteView* s = w.from.sprite) {
            setPicture(items.next(), s->sprite, p, s->tint, false, s->sortingLayer, s->object().name());
        } else {
            const ParticleEffect& fx = *w.from.particles;
            const Particle& q = fx.particles()[size_t(w.particle)];
            static const std::string kNoImage;
            const std::string& image = fx.sprites.empty() ? kNoImage : fx.sprites[size_t(q.sprite) % fx.sprites.size()];
            Rgba tint = q.color;
            if (fx.fade) {
                float t = q.life > 0 ? q.age / q.life : 1;
                tint.a *= 1 - t * t;
            }
            setPicture(items.next(), image, p, tint, false, fx.sortingLayer, fx.object().name());
        }
    }
    canvases_.clear();
    for (const UiCanvas* c : index.canvases)
        if (c->enabled && c->object().inPlay()) canvases_.push_back(c);
    std::stable_sort(canvases_.begin(), canvases_.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return sortKey(a->sortingLayer, a->order) < sortKey(b->sortingLayer, b->order);
    });
    for (const UiCanvas* c : canvases_) collectUi(c->object(), c->sortingLayer, items);
    items.finish();
}

DrawList Engine::buildDrawList() const {
    DrawList out;
    drawInto(out);
    return out;
}

}  // namespace thimble
