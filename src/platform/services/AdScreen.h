#pragma once
// What the services have on screen: banner strips, one full-screen ad card and
// the consent form. The windowed front end draws this; headless runs and tests
// read it and press Close() as the player would. Thread-safe: the simulations
// change it from the service thread, the front end reads it on the main thread.
#include <cstdint>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "platform/services/FirstAdNetwork.h"

namespace platform::services {

enum class CardKind { Interstitial, Rewarded, AppOpen, ConsentForm };
const char* ToString(CardKind kind);

struct BannerStrip {
    std::string adUnitId;
    AdPosition position = AdPosition::Top;
    AdSize size;
};

struct AdCard {
    std::uint64_t serial = 0;
    CardKind kind = CardKind::Interstitial;
    std::string network;   // "first", "second" or "consent"
    std::string adUnitId;  // the ad unit or placement; empty for the consent form
    double shownAt = 0;    // service clock seconds
    double endsAt = 0;     // when the ad has played to its end (a rewarded ad rewards then)
};

class AdScreen {
public:
    // Visible banner strips, oldest first.
    std::vector<BannerStrip> Banners() const;
    // The full-screen ad card, if one is up.
    std::optional<AdCard> Card() const;
    // The consent form, if it is up; it covers everything else.
    std::optional<AdCard> ConsentCard() const;

    // The player presses the close button of what is on top (the consent form
    // first). False when nothing is up. Closing an ad before its end skips it.
    bool Close();
    // The player taps the ad card, or the banner strip at `index` of Banners().
    bool Click();
    bool ClickBanner(std::size_t index);

    // ---- used by the simulations --------------------------------------------
    struct Actions {
        std::function<void()> close;
        std::function<void()> click;
    };
    // Puts a card up; 0 when its slot is taken (another ad is showing).
    std::uint64_t OpenCard(AdCard card, Actions actions);
    // Takes the card down if it is still the one up.
    void RemoveCard(std::uint64_t serial);
    // A banner view's strip: shown with a value, taken away with nullopt.
    void SetBanner(std::uint64_t viewId, std::optional<BannerStrip> strip, Actions actions = {});

private:
    struct Slot {
        AdCard card;
        Actions actions;
    };
    struct Strip {
        BannerStrip strip;
        Actions actions;
    };

    mutable std::mutex mutex_;
    std::optional<Slot> card_;
    std::optional<Slot> consent_;
    std::map<std::uint64_t, Strip> banners_;  // by view id = creation order
    std::uint64_t nextSerial_ = 1;
};

}  // namespace platform::services
