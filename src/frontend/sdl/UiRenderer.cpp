/*
 * Draws the user interface of a world into a 2D batch, back to front. Draw collects the canvases
 * that sort on their own, orders them and walks each one with DrawObject, which paints an object's
 * components and then its children. Open dropdown lists gather in overlays_ during the walk and
 * are painted after the last canvas, and DrawAds goes on top of them. DrawAds also rebuilds
 * adHits_, the rectangles where the ads can be touched. Layout arrives with its origin at the
 * bottom-left and is flipped by ToBox for drawing.
 */
#include "frontend/sdl/UiRenderer.h"

#include <algorithm>
#include <cmath>

#include "frontend/sdl/UiAdapters.h"
#include "platform/scene/World.h"
#include "platform/services/AdLayout.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace frontend::sdl {
namespace {

using platform::Rect;
using platform::Vec2;
using platform::Vec4;

Vec4 UiColor(const platform::Color& c) { return {c.r, c.g, c.b, c.a}; }

// Screen rectangles have their origin at the bottom-left; the batch draws from the top-left.
struct Box {
    float x, y, w, h;
};
// The top edge is the distance from the screen's top to the rectangle's upper side: y 100 and
// height 50 on a 720-pixel screen give 570.
Box ToBox(const Rect& r, int height) { return {r.x, float(height) - (r.y + r.height), r.width, r.height}; }

// These names are drawn as geometry and are not looked up as image files.
bool IsRoundSprite(const std::string& s) {
    return s == "circle" || s == "Knob" || s == "knob" || s == "Circle";
}

// A pie of `amount` of a full turn inside `b`, starting at `startDeg`
// (0 = up, clockwise positive on screen), as triangles.
void Pie(Batch2D& batch, const Box& b, float amount, float startDeg, bool clockwise, float spanDeg,
         const Vec4& color, GLuint texture) {
    const Vec2 c{b.x + b.w * 0.5f, b.y + b.h * 0.5f};
    const float R = std::hypot(b.w, b.h);  // past the corners; clipped to the box below
    // A full turn gets 48 slices of 7.5 degrees; half of a 90-degree span gets 6. At least two are
    // used, so a thin pie still has a shape.
    const int steps = std::max(2, int(48 * amount * spanDeg / 360.0f));
    auto clip = [&](Vec2 p) {
        // Shrink the ray from the centre to the box edge.
        const Vec2 d = p - c;
        // The tighter of the two sides sets the scale. In a 100 x 50 box a 45-degree ray of length
        // 111.8 reaches about 79 on both axes, so t is 25 / 79 and the point lands 25 right and 25
        // down or up from the centre. The 1e-6 tests avoid dividing by zero on rays along an axis.
        float t = 1;
        if (std::abs(d.x) > 1e-6f) t = std::min(t, (b.w * 0.5f) / std::abs(d.x));
        if (std::abs(d.y) > 1e-6f) t = std::min(t, (b.h * 0.5f) / std::abs(d.y));
        return c + d * t;
    };
    // Coordinates are relative to the whole box, so the image stays in place while the pie
    // uncovers it. The box must have a size; DrawObject has already skipped empty ones.
    auto uvOf = [&](Vec2 p) { return Vec2{(p.x - b.x) / b.w, (p.y - b.y) / b.h}; };
    // With y growing downwards, (sin, -cos) starts at the top and moves right as the angle grows,
    // so a positive sweep is clockwise.
    const float sweep = spanDeg * amount * (clockwise ? 1.0f : -1.0f);
    for (int i = 0; i < steps; ++i) {
        const float a0 = glm::radians(startDeg + sweep * i / steps);
        const float a1 = glm::radians(startDeg + sweep * (i + 1) / steps);
        const Vec2 p0 = clip(c + Vec2{std::sin(a0), -std::cos(a0)} * R);
        const Vec2 p1 = clip(c + Vec2{std::sin(a1), -std::cos(a1)} * R);
        const Vec2 uv[3] = {uvOf(c), uvOf(p0), uvOf(p1)};
        batch.Triangle(c, p0, p1, color, texture, uv);
    }
}

}  // namespace

// Components are painted in their order, then the children, so children cover their parent. An
// inactive object ends the walk for its whole subtree. `root` is true for the canvas Draw started
// from; without it, a canvas with overrideSorting would return at once in its own turn and never
// appear.
void UiRenderer::DrawObject(platform::GameObject& object, Batch2D& batch, int height, bool root) {
    if (!object.activeSelf()) return;
    // A nested canvas that sorts on its own is drawn in its own turn.
    if (!root)
        if (auto* nested = object.GetComponent<platform::ui::Canvas>();
            nested && nested->enabled() && nested->overrideSorting)
            return;

    for (const auto& comp : object.components()) {
        if (!comp->enabled()) continue;
        if (auto* image = dynamic_cast<platform::ui::Image*>(comp.get())) {
            const Vec4 color = UiColor(image->EffectiveColor());
            // Skips this component alone; the object's other components and children are still
            // drawn.
            if (color.a <= 0) continue;
            const Rect full = image->GetScreenRect();
            if (full.width <= 0 || full.height <= 0) continue;
            GLuint tex = 0;
            const bool round = IsRoundSprite(image->sprite);
            if (!image->sprite.empty() && !round) {
                const std::string& s = image->sprite;
                // A bare name is looked for in the sprites folder: "coin" becomes "sprites/coin",
                // and the cache then tries .png and .jpg. A name with a slash or a dot is passed
                // on as it is.
                tex = sprites_.Get(s.find('/') == std::string::npos && s.find('.') == std::string::npos
                                       ? "sprites/" + s
                                       : s);
            }
            Box b = ToBox(full, height);
            if (image->preserveAspect && tex == 0 && round) {
                const float side = std::min(b.w, b.h);
                // The square is centred in the box: 100 x 60 becomes 60 x 60, moved 20 pixels
                // right.
                b = {b.x + (b.w - side) * 0.5f, b.y + (b.h - side) * 0.5f, side, side};
            }
            using platform::ui::FillMethod;
            using platform::ui::ImageType;
            if (image->type == ImageType::Filled &&
                (image->fillMethod == FillMethod::Radial90 || image->fillMethod == FillMethod::Radial180 ||
                 image->fillMethod == FillMethod::Radial360)) {
                const float amount = image->fillAmount;
                // Needed because Pie makes at least two slices even for an amount of zero.
                if (amount <= 0) continue;
                const float span = image->fillMethod == FillMethod::Radial360   ? 360.0f
                                   : image->fillMethod == FillMethod::Radial180 ? 180.0f
                                                                                : 90.0f;
                // Origins: 0 bottom, 1 right (then left for 90), 2 top, 3 left.
                static constexpr float kStart[4] = {180, 90, 0, 270};
                // An origin outside 0..3 takes the nearest entry instead of reading past the
                // table.
                const float start = kStart[std::clamp(image->fillOrigin, 0, 3)];
                Pie(batch, b, amount, start, image->fillClockwise, span, color, tex);
                continue;
            }
            if (image->type == ImageType::Filled) {
                const Rect part = image->FilledScreenRect();
                const Box p = ToBox(part, height);
                // The texture is cut to the filled part, not squeezed into it: 50 of 200 pixels
                // from the left give u from 0 to 0.25.
                const float u0 = (part.x - full.x) / full.width, u1 = (part.x + part.width - full.x) / full.width;
                // v runs from the top while the rectangles run from the bottom, hence the 1 minus.
                // A fill of the lower half gives v from 0.5 to 1.
                const float v0 = 1 - (part.y + part.height - full.y) / full.height;
                const float v1 = 1 - (part.y - full.y) / full.height;
                batch.Quad(p.x, p.y, p.x + p.w, p.y + p.h, color, tex, u0, v0, u1, v1);
                continue;
            }
            if (round) {
                batch.Circle(b.x + b.w * 0.5f, b.y + b.h * 0.5f, std::min(b.w, b.h) * 0.5f, color, 40);
                continue;
            }
            batch.Quad(b.x, b.y, b.x + b.w, b.y + b.h, color, tex);
        } else if (auto* text = dynamic_cast<platform::ui::Text*>(comp.get())) {
            const Vec4 color = UiColor(text->EffectiveColor());
            if (text->text.empty() || color.a <= 0) continue;
            const Rect r = text->GetScreenRect();
            auto* rt = text->rectTransform();
            const float scale = rt ? rt->pixelScale().y : 1.0f;
            const float size = std::max(1.0f, float(text->fontSize) * scale);
            const int a = static_cast<int>(text->alignment);
            // The alignment is read as a 3 x 3 grid, row by row: 5 gives column 2 (right) and row
            // 1 (middle), so the order of the enum's values matters here.
            const HAlign h = a % 3 == 0 ? HAlign::Left : a % 3 == 1 ? HAlign::Center : HAlign::Right;
            const float v = a / 3 == 0 ? 0.0f : a / 3 == 1 ? 0.5f : 1.0f;
            const Box b = ToBox(r, height);
            if (text->outlineColor.a > 0) {
                // The letters drawn around themselves first: a rim of about a
                // twentieth of the letter height, at least a pixel.
                const Vec4 rim{text->outlineColor.r, text->outlineColor.g, text->outlineColor.b,
                               text->outlineColor.a * color.a};
                const float d = std::max(1.0f, size * 0.05f);
                // Eight copies, on the sides and corners, go under the letters; drawn after them,
                // they would cover the text.
                for (const Vec2 o : {Vec2{-d, 0}, Vec2{d, 0}, Vec2{0, -d}, Vec2{0, d}, Vec2{-d, -d},
                                     Vec2{d, -d}, Vec2{-d, d}, Vec2{d, d}})
                    batch.Text(text->text, b.x + o.x, b.y + o.y, b.w, b.h, size, rim, h, v, true);
            }
            batch.Text(text->text, b.x, b.y, b.w, b.h, size, color, h, v, true);
            // Counts a text once, however many rim copies it needed.
            ++textsDrawn_;
        } else {
            // Other components are offered to DrawControl, which ignores those that are not
            // dropdowns.
            DrawControl(*comp, batch, height, overlays_);
        }
    }
    for (platform::Transform* child : object.transform().children())
        DrawObject(child->gameObject(), batch, height, false);
}

// Runs once a frame. The counter and the overlay list are reset first; an old list would hold
// pointers to objects that may be gone.
void UiRenderer::Draw(platform::World& world, Batch2D& batch, int width, int height) {
    sprites_.SetAssetsDir(world.assetsDir());
    textsDrawn_ = 0;
    overlays_.clear();
    struct Layer {
        int order;
        std::size_t index;
        platform::ui::Canvas* canvas;
    };
    std::vector<Layer> layers;
    for (auto* canvas : canvases_.Active(world)) {
        if (!canvas->isActiveAndEnabled()) continue;
        // A nested canvas without overrideSorting is painted during its parent's walk; a layer of
        // its own would draw it twice.
        if (!canvas->isRootCanvas() && !canvas->overrideSorting) continue;
        layers.push_back({canvas->EffectiveSortingOrder(), layers.size(), canvas});
    }
    // Stable, so canvases of equal order keep the sequence in which they were collected.
    std::stable_sort(layers.begin(), layers.end(), [](const Layer& a, const Layer& b) { return a.order < b.order; });
    for (const Layer& l : layers) DrawObject(l.canvas->gameObject(), batch, height, true);
    for (platform::GameObject* o : overlays_) DrawControlOverlay(*o, batch, height);
    DrawAds(world, batch, width, height);
}

void UiRenderer::DrawAds(platform::World& world, Batch2D& batch, int width, int height) {
    // Cleared before anything else, so no touch area outlives the ad it belonged to.
    adHits_ = {};
    const AdView ads = CurrentAds(world);
    const float w = float(width), h = float(height);
    const float unit = platform::services::AdUnit(w, h);
    // Banner strips, labelled so nobody mistakes them for the game.
    // The same rectangles the interface keeps its panels out of.
    for (const auto& banner : ads.banners) {
        const Rect r = platform::services::BannerRect(banner.size, banner.position, w, h);
        const float x = r.x, y = h - (r.y + r.height), bw = r.width, bh = r.height;
        batch.Rect(x, y, bw, bh, {0.96f, 0.93f, 0.55f, 1});
        batch.Frame(x, y, bw, bh, std::max(1.0f, unit), {0.45f, 0.38f, 0.05f, 1});
        batch.Rect(x + 2 * unit, y + 2 * unit, 18 * unit, 11 * unit, {0.45f, 0.38f, 0.05f, 1});
        batch.Text("Ad", x + 2 * unit, y + 2 * unit, 18 * unit, 11 * unit, 9 * unit, {1, 1, 1, 1},
                   HAlign::Center, 0.5f, false);
        // The label shrinks with a low strip: at unit 1 a height of 30 gives size 12 instead of
        // 14.
        batch.Text(banner.label, x, y, bw, bh, std::min(14 * unit, bh * 0.4f), {0.2f, 0.17f, 0.02f, 1},
                   HAlign::Center, 0.5f, false);
        // Flipped back, since the touch areas have their origin at the bottom-left, unlike the
        // drawing.
        adHits_.banners.push_back({x, h - (y + bh), bw, bh});
    }
    if (!ads.card) return;
    // The full-screen card: clearly an advertisement, with a close button.
    const auto& card = *ads.card;
    batch.Rect(0, 0, w, h, card.consent ? Vec4{0.1f, 0.12f, 0.2f, 0.96f} : Vec4{0.08f, 0.3f, 0.36f, 1});
    const float m = 24 * unit;
    batch.Frame(m, m, w - 2 * m, h - 2 * m, 2 * unit, {1, 1, 1, 0.8f});
    batch.Text(card.title, m, h * 0.28f, w - 2 * m, 40 * unit, 26 * unit, {1, 1, 1, 1}, HAlign::Center, 0.5f);
    batch.Text(card.body, m * 2, h * 0.28f + 48 * unit, w - 4 * m, 80 * unit, 13 * unit, {0.85f, 0.92f, 0.95f, 1},
               HAlign::Center, 0);
    // A negative progress means there is no bar, as for consent forms.
    if (card.progress >= 0) {
        const float bw = w * 0.5f, bx = (w - bw) * 0.5f, by = h * 0.72f;
        batch.Rect(bx, by, bw, 6 * unit, {1, 1, 1, 0.25f});
        // Progress may run past 1 when the card stays up after its end time; the clamp keeps the
        // fill inside the track.
        batch.Rect(bx, by, bw * std::clamp(card.progress, 0.0f, 1.0f), 6 * unit, {1, 0.85f, 0.3f, 1});
    }
    // Measured from the frame's top right corner: at unit 1 and width 800, cx is 732 and cy is 32.
    const float cs = 36 * unit, cx = w - m - cs - 8 * unit, cy = m + 8 * unit;
    batch.Circle(cx + cs * 0.5f, cy + cs * 0.5f, cs * 0.5f, {0, 0, 0, 0.6f});
    // The text box is 40 units wider on each side, so a longer label than the cross fits and stays
    // centred on the button.
    batch.Text(card.closeLabel, cx - 40 * unit, cy, cs + 80 * unit, cs, 20 * unit, {1, 1, 1, 1}, HAlign::Center,
               0.5f, false);
    adHits_.cardUp = true;
    // The touch area is the full square around the round button, so its corners count as well.
    adHits_.close = {cx, h - (cy + cs), cs, cs};
    adHits_.card = {0, 0, w, h};
}

}  // namespace frontend::sdl
