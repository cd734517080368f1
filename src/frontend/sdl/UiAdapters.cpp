/*
 * Reads UI controls and the ad services and turns them into plain data or batch shapes, so the
 * renderer needs no knowledge of either. CurrentAds copies the ad screen into an AdView, while
 * LookCentreOf and NamedButtonCentre give points for simulated touches. An open dropdown is drawn
 * in two stages: DrawControl draws the caret and queues the object, and DrawControlOverlay later
 * paints its list. Control rectangles have their origin at the bottom-left, so the drawing
 * functions flip y for the batch.
 */
#include "frontend/sdl/UiAdapters.h"

#include <algorithm>
#include <cctype>

#include "platform/scene/World.h"
#include "platform/services/Services.h"
#include "platform/ui/Button.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "platform/ui/TouchField.h"

namespace frontend::sdl {
namespace {

using platform::Vec2;
using platform::Vec4;
namespace services = platform::services;

bool StartsWithNoCase(const std::string& s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    // The casts matter: std::tolower is undefined for negative values, which a plain char can hold
    // for non-ASCII bytes.
    for (std::size_t i = 0; i < prefix.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[i])) != std::tolower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

Vec2 Centre(const platform::Rect& r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

}  // namespace

// Builds a fresh snapshot on each call. A world without the services gives an empty view, which
// draws nothing.
AdView CurrentAds(platform::World& world) {
    AdView view;
    auto* s = world.GetSubsystem<services::Services>();
    if (!s) return view;
    auto& screen = s->screen();
    for (const auto& b : screen.Banners()) {
        // Filled in place: moving a finished one in trips a false out-of-bounds
        // report from GCC 12's optimiser.
        AdView::Banner& banner = view.banners.emplace_back();
        banner.size = b.size;
        banner.position = b.position;
        banner.label = b.size.height > 100 ? "Advertisement \xE2\x80\x94 simulated big banner"
                                           : "Advertisement \xE2\x80\x94 simulated banner";
    }
    // A consent form takes precedence over an ad card; the view has room for one card.
    std::optional<services::AdCard> card = screen.ConsentCard();
    if (!card) card = screen.Card();
    if (card) {
        AdView::Card c;
        c.consent = card->kind == services::CardKind::ConsentForm;
        switch (card->kind) {
            case services::CardKind::Interstitial: c.title = "ADVERTISEMENT"; break;
            case services::CardKind::Rewarded: c.title = "REWARDED ADVERTISEMENT"; break;
            case services::CardKind::AppOpen: c.title = "ADVERTISEMENT (APP OPEN)"; break;
            case services::CardKind::ConsentForm: c.title = "Privacy and consent"; break;
        }
        if (c.consent) {
            c.body = "This simulated form stands in for the ad network's consent dialog.\nClose it to answer.";
        } else {
            c.body = "A simulated ad from the " + card->network + " network" +
                     (card->adUnitId.empty() ? std::string() : " (" + card->adUnitId + ")") +
                     ".\nNo real advertising is shown.";
            if (card->kind == services::CardKind::Rewarded)
                c.body += "\nWatch to the end to earn the reward.";
            // Shown at 10, ending at 15 and read at 12 gives 0.4. The value is not clamped here,
            // so it can pass 1 once the end time is over. With no span, progress stays at -1 and
            // no bar is drawn.
            const double span = card->endsAt - card->shownAt;
            if (span > 0) c.progress = float((s->clock().Now() - card->shownAt) / span);
        }
        view.card = std::move(c);
    }
    return view;
}

// Takes the first active field with a non-empty rectangle. Without one, a 1920 x 1080 screen gives
// (1440, 540).
platform::Vec2 LookCentreOf(platform::World& world) {
    for (auto* field : world.FindObjectsOfType<platform::ui::TouchField>()) {
        if (!field->isActiveAndEnabled()) continue;
        if (auto* rt = field->GetComponent<platform::ui::RectTransform>()) {
            const auto r = rt->GetScreenRect();
            if (r.width > 0 && r.height > 0) return Centre(r);
        }
    }
    return {world.app.screenWidth * 0.75f, world.app.screenHeight * 0.5f};
}

std::optional<Vec2> NamedButtonCentre(platform::World& world, ButtonRole role) {
    static constexpr std::string_view kPick[] = {"Pick", "Interact", "Use"};
    static constexpr std::string_view kDrop[] = {"Drop"};
    // The order of the buttons decides, not the order of the prefixes: a "Use" button found first
    // wins over a later "Pick". The prefix need not be a whole word, so "PickUpButton" matches
    // too.
    for (auto* b : world.FindObjectsOfType<platform::ui::Button>()) {
        if (!b->isActiveAndEnabled() || !b->IsInteractable()) continue;
        bool match = false;
        if (role == ButtonRole::Pick)
            for (auto p : kPick) match |= StartsWithNoCase(b->gameObject().name, p);
        else
            for (auto p : kDrop) match |= StartsWithNoCase(b->gameObject().name, p);
        if (!match) continue;
        if (auto* rt = b->GetComponent<platform::ui::RectTransform>()) {
            const auto r = rt->GetScreenRect();
            // A matching button with no area cannot be tapped, so the search goes on to the next.
            if (r.width > 0 && r.height > 0) return Centre(r);
        }
    }
    return std::nullopt;
}

void DrawControl(platform::Component& control, Batch2D& batch, int height,
                 std::vector<platform::GameObject*>& overlays) {
    auto* dropdown = dynamic_cast<platform::ui::Dropdown*>(&control);
    if (!dropdown) return;
    auto* rt = dropdown->GetComponent<platform::ui::RectTransform>();
    if (!rt) return;
    // A small caret at the right end says "this opens".
    const auto r = rt->GetScreenRect();
    // The caret grows with the control up to 14 scaled pixels: a height of 40 at scale 1 gives 12,
    // with its centre 19.2 pixels in from the right edge.
    const float s = std::min(r.height * 0.3f, 14.0f * rt->pixelScale().y);
    const float cx = r.x + r.width - s * 1.6f, cy = float(height) - (r.y + r.height * 0.5f);
    const Vec4 c{0.2f, 0.2f, 0.2f, dropdown->IsInteractable() ? 0.9f : 0.4f};
    // The batch's y grows downwards, so the tip at cy - s * 0.4 points up while the list is open;
    // the other branch points down.
    if (dropdown->IsExpanded()) {
        batch.Triangle({cx - s * 0.5f, cy + s * 0.3f}, {cx + s * 0.5f, cy + s * 0.3f}, {cx, cy - s * 0.4f}, c);
        // The pointer is used after the canvases are drawn, so the object must live until then.
        overlays.push_back(&dropdown->gameObject());
    } else {
        batch.Triangle({cx - s * 0.5f, cy - s * 0.3f}, {cx + s * 0.5f, cy - s * 0.3f}, {cx, cy + s * 0.4f}, c);
    }
}

void DrawControlOverlay(platform::GameObject& object, Batch2D& batch, int height) {
    auto* dropdown = object.GetComponent<platform::ui::Dropdown>();
    // Checked again because the list may have closed since it was queued.
    if (!dropdown || !dropdown->IsExpanded()) return;
    // Stays 0 without a caption; each row then uses half its own height as the text size.
    float fontSize = 0;
    if (auto* caption = dropdown->captionText.get()) {
        auto* rt = caption->rectTransform();
        fontSize = float(caption->fontSize) * (rt ? rt->pixelScale().y : 1.0f);
    }
    for (int i = 0; i < int(dropdown->options.size()); ++i) {
        const auto r = dropdown->ItemScreenRect(i);
        // The top edge of the row, measured from the top of the screen.
        const float y = float(height) - (r.y + r.height);
        const bool selected = i == dropdown->value;
        batch.Rect(r.x, y, r.width, r.height, selected ? Vec4{0.82f, 0.9f, 1, 1} : Vec4{1, 1, 1, 1});
        batch.Frame(r.x, y, r.width, r.height, 1, {0.6f, 0.6f, 0.65f, 1});
        const float size = fontSize > 0 ? fontSize : r.height * 0.5f;
        // The text is inset by 0.3 of the row height on both sides: a 30-pixel row leaves 9 pixels
        // left and right.
        batch.Text(dropdown->options[i].text, r.x + r.height * 0.3f, y, r.width - r.height * 0.6f, r.height, size,
                   {0.15f, 0.15f, 0.15f, 1}, HAlign::Left, 0.5f, false);
    }
}

}  // namespace frontend::sdl
