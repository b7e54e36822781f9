// Turns the scene into the frame's draw list: the world by sorting layer and order,
// then each enabled canvas above it, its controls in hierarchy order.
#include <algorithm>
#include <cmath>

#include "platform/engine.h"
#include "platform/sorting_layer.h"
#include "platform/particle_effect.h"
#include "platform/sprite_view.h"
#include "platform/ui.h"

namespace thimble {

namespace {
struct Keyed {
    SortKey key;
    DrawItem item;
};

Rgba times(Rgba a, Rgba b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

DrawItem spriteItem(const SceneObject& o, const std::string& image, Vec2 size, Rgba tint, bool ui) {
    DrawItem d;
    d.kind = image.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
    d.image = image;
    d.center = o.position().xy();
    Vec2 s = o.worldScale();
    d.size = {size.x * s.x, size.y * s.y};
    d.rotation = o.rotation().z;
    d.tint = tint;
    d.ui = ui;
    d.object = o.name();
    return d;
}

// Moves the drawn centre so that the sprite's pivot, not its centre, sits on the object.
DrawItem pivoted(DrawItem d, Vec2 pivot) {
    Vec2 off{(0.5f - pivot.x) * d.size.x, (0.5f - pivot.y) * d.size.y};
    float a = d.rotation * 3.14159265f / 180.0f;
    d.center = d.center + Vec2{off.x * std::cos(a) - off.y * std::sin(a), off.x * std::sin(a) + off.y * std::cos(a)};
    return d;
}

void addParticles(const ParticleEffect& p, std::vector<Keyed>& out) {
    for (const Particle& q : p.particles()) {
        float t = q.life > 0 ? q.age / q.life : 1;
        float size = q.size * (1 + (p.endSize - 1) * t);
        DrawItem d;
        d.image = p.sprites.empty() ? std::string() : p.sprites[size_t(q.sprite) % p.sprites.size()];
        d.kind = d.image.empty() ? DrawItem::Kind::Rect : DrawItem::Kind::Sprite;
        d.center = q.pos;
        d.size = {size, size};
        d.rotation = q.rotation;
        d.tint = q.color;
        if (p.fade) d.tint.a *= 1 - t * t;
        d.layer = p.sortingLayer;
        d.object = p.object().name();
        out.push_back({sortKey(p.sortingLayer, p.order), std::move(d)});
    }
}

void collectUi(const SceneObject& o, std::vector<DrawItem>& out) {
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
            out.push_back(spriteItem(o, img->sprite, size, tint, true));
        } else if (auto* pic = dynamic_cast<const UiPicture*>(c.get())) {
            if (!pic->texture.empty()) out.push_back(spriteItem(o, pic->texture, pic->size, {}, true));
        } else if (auto* sv = dynamic_cast<const SpriteView*>(c.get())) {
            if (sv->drawing && !sv->sprite.empty())
                out.push_back(pivoted(spriteItem(o, sv->sprite, sv->size, sv->tint, true), sv->pivot));
        } else if (auto* txt = dynamic_cast<const UiText*>(c.get())) {
            if (txt->text.empty()) continue;
            DrawItem d;
            d.kind = DrawItem::Kind::Text;
            d.text = txt->text;
            d.center = o.position().xy();
            float s = std::fabs(o.worldScale().y);
            d.fontSize = txt->fontSize * s;
            d.wrapWidth = txt->width * s;
            d.bold = txt->bold;
            d.tint = txt->color;
            d.ui = true;
            d.object = o.name();
            out.push_back(std::move(d));
        }
    }
    for (auto& ch : o.children())
        if (!ch->get<UiCanvas>()) collectUi(*ch, out);  // a nested canvas draws on its own
}
void collectSprites(const SceneObject& o, DrawList& out) {
    for (auto& c : o.components()) {
        if (auto* sv = dynamic_cast<const SpriteView*>(c.get()); sv && !sv->sprite.empty())
            out.push_back(pivoted(spriteItem(o, sv->sprite, sv->size, sv->tint, false), sv->pivot));
        else if (auto* img = dynamic_cast<const UiImage*>(c.get()); img && !img->sprite.empty())
            out.push_back(spriteItem(o, img->sprite, img->size, img->color, true));
        else if (auto* pic = dynamic_cast<const UiPicture*>(c.get()); pic && !pic->texture.empty())
            out.push_back(spriteItem(o, pic->texture, pic->size, {}, true));
    }
    for (auto& ch : o.children()) collectSprites(*ch, out);
}
}  // namespace

DrawList spritesOf(const std::vector<std::shared_ptr<SceneObject>>& roots) {
    DrawList out;
    for (auto& r : roots) collectSprites(*r, out);
    return out;
}

DrawList Engine::buildDrawList() const {
    std::vector<Keyed> world;
    std::vector<const UiCanvas*> canvases;
    std::function<void(const SceneObject&)> walk = [&](const SceneObject& o) {
        if (!o.activeSelf() || o.destroyed()) return;
        if (auto* c = o.get<UiCanvas>()) {
            if (c->enabled) canvases.push_back(c);
            return;
        }
        for (auto& comp : o.components()) {
            if (!comp->enabled) continue;
            if (auto* s = dynamic_cast<const SpriteView*>(comp.get())) {
                if (!s->drawing || s->sprite.empty()) continue;
                DrawItem d = pivoted(spriteItem(o, s->sprite, s->size, s->tint, false), s->pivot);
                d.layer = s->sortingLayer;
                world.push_back({sortKey(s->sortingLayer, s->order), std::move(d)});
            } else if (auto* p = dynamic_cast<const ParticleEffect*>(comp.get())) {
                addParticles(*p, world);
            }
        }
        for (auto& ch : o.children()) walk(*ch);
    };
    for (auto& r : roots_) walk(*r);
    std::vector<SortKey> keys;
    keys.reserve(world.size());
    for (const Keyed& k : world) keys.push_back(k.key);
    DrawList out;
    out.reserve(world.size());
    for (size_t i : drawOrder_.of(keys)) out.push_back(std::move(world[i].item));
    std::stable_sort(canvases.begin(), canvases.end(), [](const UiCanvas* a, const UiCanvas* b) {
        return sortKey(a->sortingLayer, a->order) < sortKey(b->sortingLayer, b->order);
    });
    for (const UiCanvas* c : canvases) {
        size_t first = out.size();
        collectUi(c->object(), out);
        for (size_t i = first; i < out.size(); ++i) out[i].layer = c->sortingLayer;
    }
    return out;
}

}  // namespace thimble
