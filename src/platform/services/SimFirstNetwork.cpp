// The first ad network's simulation: banner views and full-screen ads.
#include "platform/services/Simulations.h"

namespace platform::services {

const char* ToString(AdPosition position) {
    switch (position) {
        case AdPosition::Top:
            return "Top";
        case AdPosition::Bottom:
            return "Bottom";
        case AdPosition::TopLeft:
            return "TopLeft";
        case AdPosition::TopRight:
            return "TopRight";
        case AdPosition::BottomLeft:
            return "BottomLeft";
        case AdPosition::BottomRight:
            return "BottomRight";
        case AdPosition::Center:
            return "Center";
    }
    return "?";
}

const char* ToString(AppState state) {
    return state == AppState::Background ? "Background" : "Foreground";
}

}  // namespace platform::services

namespace platform::services::detail {

namespace {

// ---- banner views ---------------------------------------------------------

class SimBanner final : public BannerView, public std::enable_shared_from_this<SimBanner> {
public:
    // The core is held weakly, so a view that outlives the services turns its calls into no-ops.
    // The id is the view's key on the screen.
    SimBanner(std::weak_ptr<SimCore> core, std::uint64_t id, std::string adUnit, AdSize size,
              AdPosition position)
        : core_(std::move(core)),
          id_(id),
          adUnit_(std::move(adUnit)),
          size_(size),
          position_(position) {}

    // A view the game lets go of leaves the screen with it. Only the screen's
    // lock is taken: nobody else can reach this object any more.
    ~SimBanner() override {
        if (auto core = core_.lock()) core->screen.SetBanner(id_, std::nullopt);
    }

    void SetEvents(BannerEvents events) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        events_ = std::move(events);
    }

    // The behaviour and the paid value are copied now, so later setting changes do not touch a
    // load already under way. Each call queues a load of its own.
    void LoadAd(const AdRequest&) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (destroyed_) return;
        // The big banner's size is the one the game asks for; its behaviour has its own entry.
        const AdBehaviour b = size_ == AdSize::MediumRectangle() ? core->settings.first.bigBanner
                                                                 : core->settings.first.banner;
        const AdValue paid{core->settings.first.paidCurrency, core->settings.first.paidValue};
        core->After(b.latency, [weak = weak_from_this(), b, paid] {
            auto self = weak.lock();
            if (!self) return;
            // For a banner an empty response counts as a failed load and reports loadError, unlike
            // the full-screen loads below, which then give neither an ad nor an error.
            if (b.fill && !b.emptyResponse) {
                // The strip goes on the screen before the loaded handler is called. Each Fire
                // checks destroyed_ again, so a Destroy that comes between the two calls also
                // stops the paid event.
                self->Fire([](BannerEvents& e) { return e.loaded; }, /*markLoaded=*/true);
                self->Fire([paid](BannerEvents& e) {
                    // The argument is bound into a copy of the handler, which lets Fire treat all
                    // events as plain calls. Null tells it that no handler is set.
                    return e.paid ? std::function<void()>([f = e.paid, paid] { f(paid); })
                                  : nullptr;
                });
            } else {
                self->Fire([msg = b.loadError](BannerEvents& e) {
                    return e.loadFailed
                               ? std::function<void()>([f = e.loadFailed, msg] { f(AdError{msg}); })
                               : nullptr;
                });
            }
        });
    }

    void Show() override { SetHidden(false); }
    void Hide() override { SetHidden(true); }

    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        // Final for this view: nothing resets the flag, and loads or taps still queued stop at it
        // in Fire. Clearing the events also frees what the handlers captured.
        destroyed_ = true;
        events_ = {};
        core->screen.SetBanner(id_, std::nullopt);
    }

    std::string adUnitId() const override { return adUnit_; }

private:
    // Picks a handler under the lock and calls it outside, unless the view is gone.
    template <class Pick>
    void Fire(Pick pick, bool markLoaded = false) {
        auto core = core_.lock();
        if (!core) return;
        std::function<void()> call;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_) return;
            if (markLoaded) {
                loaded_ = true;
                RefreshLocked(*core);
            }
            call = pick(events_);
        }
        // Called without the mutex so that a handler can use this view again, for instance to hide
        // it or load another ad.
        if (call) core->Deliver(call);
    }

    void SetHidden(bool hidden) {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        if (destroyed_) return;
        // Remembered even before a load: Hide, then a finished load, leaves the strip off the
        // screen until Show.
        hidden_ = hidden;
        RefreshLocked(*core);
    }

    // The caller holds the core's mutex. The strip is up only while the view is loaded, not hidden
    // and not destroyed; any other state takes it down.
    void RefreshLocked(SimCore& core) {
        if (loaded_ && !hidden_ && !destroyed_) {
            AdScreen::Actions actions;
            // Weak, because a strip that owned its view would keep it alive, and the destructor
            // that removes the strip would never run.
            actions.click = [weak = weak_from_this()] {
                if (auto self = weak.lock()) self->Tapped();
            };
            core.screen.SetBanner(id_, BannerStrip{adUnit_, position_, size_}, std::move(actions));
        } else {
            core.screen.SetBanner(id_, std::nullopt);
        }
    }

    // A tapped banner opens its page and the player comes straight back.
    void Tapped() {
        auto core = core_.lock();
        if (!core) return;
        // Goes through a task so that the handlers run from the service thread and not inside the
        // screen's click call.
        core->After(0, [weak = weak_from_this()] {
            auto self = weak.lock();
            if (!self) return;
            self->Fire([](BannerEvents& e) { return e.opened; });
            self->Fire([](BannerEvents& e) { return e.closed; });
        });
    }

    std::weak_ptr<SimCore> core_;
    const std::uint64_t id_;
    const std::string adUnit_;
    const AdSize size_;
    const AdPosition position_;
    BannerEvents events_;
    bool loaded_ = false;
    bool hidden_ = false;
    bool destroyed_ = false;
};

// ---- full-screen ads ------------------------------------------------------

const AdBehaviour& BehaviourOf(const SimCore& core, CardKind kind) {
    switch (kind) {
        case CardKind::Rewarded:
            return core.settings.first.rewarded;
        case CardKind::AppOpen:
            return core.settings.first.appOpen;
        default:
            return core.settings.first.interstitial;
    }
}

// What the three full-screen formats share; they differ only in Show().
template <class Base, CardKind Kind>
class SimFullScreen : public Base, public std::enable_shared_from_this<SimFullScreen<Base, Kind>> {
public:
    SimFullScreen(std::weak_ptr<SimCore> core, std::string adUnit)
        : core_(std::move(core)), adUnit_(std::move(adUnit)) {}

    // An ad the game lets go of while it is up must not hold the screen.
    ~SimFullScreen() override {
        // A card_ of 0 means no card was opened, and finished_ means Finish has already taken it
        // down.
        if (card_ && !finished_)
            if (auto core = core_.lock()) core->screen.RemoveCard(card_);
    }

    void SetEvents(FullScreenEvents events) override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        events_ = std::move(events);
    }

    // Looks only at this ad and not at the screen: the answer can be true while another card is
    // up, and Show then ends in showFailed.
    bool CanShowAd() const override {
        auto core = core_.lock();
        if (!core) return false;
        std::lock_guard lock(core->mutex);
        return !shown_ && !destroyed_;
    }

    // Destroying an ad that is up takes its card down silently: the closed event and any reward
    // not yet handed on are dropped.
    void Destroy() override {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        destroyed_ = true;
        events_ = {};
        onReward_ = nullptr;
        if (card_) core->screen.RemoveCard(card_);
    }

    std::string adUnitId() const override { return adUnit_; }

protected:
    // Shared by the three formats; onReward is null for those without a reward. The mutex is held
    // throughout, and events are posted as tasks, so no handler runs inside Show.
    void ShowWith(std::function<void(const Reward&)> onReward) {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        auto self = this->weak_from_this();
        auto fail = [&](std::string message) {
            core->After(0, [self, message] {
                if (auto ad = self.lock())
                    ad->Fire([message](FullScreenEvents& e) {
                        return e.showFailed ? std::function<void()>([f = e.showFailed, message] {
                            f(AdError{message});
                        })
                                            : nullptr;
                    });
            });
        };
        if (destroyed_) return fail("The ad has been destroyed.");
        if (shown_) return fail("The ad has already been shown.");
        // An ad gets one attempt. A configured failure or a busy screen uses it up too, and
        // CanShowAd is false from here on.
        shown_ = true;
        const AdBehaviour& b = BehaviourOf(*core, Kind);
        if (b.showFailure) return fail(b.showError);

        const double now = core->clock->Now();
        AdCard card;
        card.kind = Kind;
        card.network = "first";
        card.adUnitId = adUnit_;
        card.shownAt = now;
        // With the clock at 100 and adSeconds at 5 the ad ends at 105. Closed at 103 it counts as
        // skipped; closed at 105 or later it counts as watched.
        card.endsAt = now + core->settings.display.adSeconds;
        AdScreen::Actions actions;
        actions.close = [self] {
            if (auto ad = self.lock()) ad->Finish(/*byTimer=*/false);
        };
        // Posted as a task because the click comes from the screen's caller, while handlers belong
        // to the service thread. Finish needs no such flag as it posts its own task.
        actions.click = [self] {
            if (auto ad = self.lock())
                ad->Fire([](FullScreenEvents& e) { return e.clicked; }, /*later=*/true);
        };
        card_ = core->screen.OpenCard(card, std::move(actions));
        // OpenCard returns 0 when it refuses the card.
        if (!card_) return fail("Another full-screen ad is showing.");
        // The mutex has been held since before OpenCard, so a Finish from another thread cannot
        // find card_ set while the end time and reward are still missing.
        endsAt_ = card.endsAt;
        onReward_ = std::move(onReward);
        // The reward and the paid value are those set when the ad is shown, not when it was
        // loaded.
        reward_ = Reward{core->settings.first.rewardType, core->settings.first.rewardAmount};
        const AdValue paid{core->settings.first.paidCurrency, core->settings.first.paidValue};
        // One task fires all three, which fixes their order: opened, impression, paid.
        core->After(0, [self, paid] {
            auto ad = self.lock();
            if (!ad) return;
            ad->Fire([](FullScreenEvents& e) { return e.opened; });
            ad->Fire([](FullScreenEvents& e) { return e.impression; });
            ad->Fire([paid](FullScreenEvents& e) {
                return e.paid ? std::function<void()>([f = e.paid, paid] { f(paid); }) : nullptr;
            });
        });
        // Without autoClose the card stays up until its close action runs or the ad is destroyed
        // or released.
        if (core->settings.display.autoClose)
            core->After(core->settings.display.adSeconds, [self] {
                if (auto ad = self.lock()) ad->Finish(/*byTimer=*/true);
            });
    }

private:
    // The card goes down: played to its end (timer, or closed after the end) or skipped.
    void Finish(bool byTimer) {
        auto core = core_.lock();
        if (!core) return;
        std::lock_guard lock(core->mutex);
        // The timer and the close action can both arrive for one card. The first sets finished_
        // and the second stops here, so there is one closed event and at most one reward.
        if (finished_ || !card_ || destroyed_) return;
        finished_ = true;
        // The timer counts as watched without asking the clock; a close has to have reached
        // endsAt_.
        const bool watched = byTimer || core->clock->Now() >= endsAt_;
        core->screen.RemoveCard(card_);
        // Moved out and then cleared, so a skipped ad also lets go of what the callback captured.
        auto onReward = watched ? std::move(onReward_) : nullptr;
        onReward_ = nullptr;
        core->After(0, [self = this->weak_from_this(), onReward, reward = reward_] {
            auto ad = self.lock();
            if (!ad) return;
            // The reward goes before the closed event, so a closed handler can rely on it having
            // been sent. It does not pass through Fire, which is why destroyed_ is checked
            // separately here.
            if (onReward && !ad->destroyedNow())
                if (auto core = ad->core_.lock())
                    core->Deliver([onReward, reward] { onReward(reward); });
            ad->Fire([](FullScreenEvents& e) { return e.closed; });
        });
    }

    bool destroyedNow() const {
        auto core = core_.lock();
        // With the core gone nothing can be delivered, so the ad counts as destroyed.
        if (!core) return true;
        std::lock_guard lock(core->mutex);
        return destroyed_;
    }

    // Calls the handler `pick` chooses, now (on the service thread) or as a task.
    template <class Pick>
    void Fire(Pick pick, bool later = false) {
        auto core = core_.lock();
        if (!core) return;
        if (later) {
            // The handler is picked when the task runs, so one replaced by SetEvents in the
            // meantime is the one called.
            core->After(0, [self = this->weak_from_this(), pick] {
                if (auto ad = self.lock()) ad->Fire(pick);
            });
            return;
        }
        std::function<void()> call;
        {
            std::lock_guard lock(core->mutex);
            if (destroyed_) return;
            call = pick(events_);
        }
        if (call) core->Deliver(call);
    }

    std::weak_ptr<SimCore> core_;
    const std::string adUnit_;
    FullScreenEvents events_;
    std::function<void(const Reward&)> onReward_;
    Reward reward_;
    std::uint64_t card_ = 0;
    double endsAt_ = 0;
    bool shown_ = false;
    bool finished_ = false;
    bool destroyed_ = false;
};

class SimInterstitial final : public SimFullScreen<InterstitialAd, CardKind::Interstitial> {
public:
    using SimFullScreen::SimFullScreen;
    void Show() override { ShowWith(nullptr); }
};

class SimRewarded final : public SimFullScreen<RewardedAd, CardKind::Rewarded> {
public:
    using SimFullScreen::SimFullScreen;
    void Show(std::function<void(const Reward&)> onReward) override {
        ShowWith(std::move(onReward));
    }
};

class SimAppOpen final : public SimFullScreen<AppOpenAd, CardKind::AppOpen> {
public:
    using SimFullScreen::SimFullScreen;
    void Show() override { ShowWith(nullptr); }
};

// Loads one full-screen ad after the configured latency. There are three outcomes: no fill gives a
// null ad with an error, fill with emptyResponse gives a null ad without an error, and otherwise
// there is an ad. A callback must therefore test the ad, not just the error.
template <class Sim, class Ad>
void LoadFullScreen(const std::shared_ptr<SimCore>& core, CardKind kind, const std::string& adUnit,
                    LoadCallback<Ad> onLoaded) {
    // With no callback there is nobody to receive the ad, so no load is queued.
    if (!onLoaded) return;
    AdBehaviour b;
    {
        std::lock_guard lock(core->mutex);
        b = BehaviourOf(*core, kind);
    }
    // Queued tasks hold the core weakly so that they cannot keep it alive after the services have
    // let go of it.
    std::weak_ptr<SimCore> weak = core;
    core->After(b.latency, [weak, b, adUnit, onLoaded] {
        auto core = weak.lock();
        if (!core) return;
        std::shared_ptr<Ad> ad;
        std::optional<AdError> error;
        if (!b.fill)
            error = AdError{b.loadError};
        else if (!b.emptyResponse)
            ad = std::make_shared<Sim>(weak, adUnit);
        core->Deliver([onLoaded, ad, error] { onLoaded(ad, error); });
    });
}

}  // namespace

void SimFirstNetwork::SetiOSAppPauseOnBackground(bool pause) {
    std::lock_guard lock(core_->mutex);
    pauseOnBackground_ = pause;
}

bool SimFirstNetwork::pauseOnBackground() const {
    std::lock_guard lock(core_->mutex);
    return pauseOnBackground_;
}

// Reports completion after initLatency and does nothing without a callback. The loads do not
// depend on it: they work whether or not this was called.
void SimFirstNetwork::Initialize(std::function<void(const InitializationStatus&)> onComplete) {
    if (!onComplete) return;
    double latency;
    {
        std::lock_guard lock(core_->mutex);
        latency = core_->settings.first.initLatency;
    }
    core_->After(latency, [core = std::weak_ptr<SimCore>(core_), onComplete] {
        if (auto c = core.lock()) c->Deliver([onComplete] { onComplete(InitializationStatus{}); });
    });
}

std::shared_ptr<BannerView> SimFirstNetwork::CreateBannerView(const std::string& adUnitId,
                                                              AdSize size, AdPosition position) {
    std::uint64_t id;
    {
        std::lock_guard lock(core_->mutex);
        // Taken under the mutex so that two views made at once get different ids; with equal ids
        // they would replace each other's strip on the screen.
        id = core_->nextViewId++;
    }
    // The view must be owned by a shared_ptr: otherwise weak_from_this() would be empty and its
    // load results and taps would be lost.
    return std::make_shared<SimBanner>(core_, id, adUnitId, size, position);
}

void SimFirstNetwork::LoadInterstitial(const std::string& adUnitId, const AdRequest&,
                                       LoadCallback<InterstitialAd> onLoaded) {
    LoadFullScreen<SimInterstitial, InterstitialAd>(core_, CardKind::Interstitial, adUnitId,
                                                    std::move(onLoaded));
}

void SimFirstNetwork::LoadRewarded(const std::string& adUnitId, const AdRequest&,
                                   LoadCallback<RewardedAd> onLoaded) {
    LoadFullScreen<SimRewarded, RewardedAd>(core_, CardKind::Rewarded, adUnitId,
                                            std::move(onLoaded));
}

// The orientation and the request have no effect on the simulated ad.
void SimFirstNetwork::LoadAppOpen(const std::string& adUnitId, ScreenOrientation, const AdRequest&,
                                  LoadCallback<AppOpenAd> onLoaded) {
    LoadFullScreen<SimAppOpen, AppOpenAd>(core_, CardKind::AppOpen, adUnitId, std::move(onLoaded));
}

// A null handler is accepted and gets an id, but notifications skip it.
int SimFirstNetwork::SubscribeAppStateChanged(std::function<void(AppState)> handler) {
    std::lock_guard lock(core_->mutex);
    const int id = nextSubscription_++;
    appStateHandlers_[id] = std::move(handler);
    return id;
}

// An unknown id is ignored. A notification already queued still reaches the removed handler,
// because it carries its own copy.
void SimFirstNetwork::UnsubscribeAppStateChanged(int subscription) {
    std::lock_guard lock(core_->mutex);
    appStateHandlers_.erase(subscription);
}

// The handlers are copied under the mutex and called later without it, so a handler may subscribe
// or unsubscribe. One added after this call does not hear of this change.
void SimFirstNetwork::NotifyAppState(AppState state) {
    std::vector<std::function<void(AppState)>> handlers;
    {
        std::lock_guard lock(core_->mutex);
        for (auto& [id, h] : appStateHandlers_)
            if (h) handlers.push_back(h);
    }
    core_->After(0, [core = std::weak_ptr<SimCore>(core_), handlers, state] {
        if (auto c = core.lock())
            for (const auto& h : handlers) c->Deliver([h, state] { h(state); });
    });
}

}  // namespace platform::services::detail
