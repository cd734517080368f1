// The second ad network's simulation: named placements it loads and keeps.
#include <algorithm>
#include <cctype>

#include "platform/services/Simulations.h"

namespace platform::services {

const char* ToString(InitializationError error) {
    switch (error) {
        case InitializationError::InternalError:
            return "InternalError";
        case InitializationError::InvalidArgument:
            return "InvalidArgument";
    }
    // Reached by a value that has no case above. Leaving out a default label lets compilers that
    // check switches point out an enumerator that was forgotten.
    return "?";
}

const char* ToString(LoadError error) {
    switch (error) {
        case LoadError::NotInitialized:
            return "NotInitialized";
        case LoadError::NoFill:
            return "NoFill";
        case LoadError::InternalError:
            return "InternalError";
        case LoadError::InvalidArgument:
            return "InvalidArgument";
    }
    return "?";
}

const char* ToString(ShowError error) {
    switch (error) {
        case ShowError::NotInitialized:
            return "NotInitialized";
        case ShowError::NotReady:
            return "NotReady";
        case ShowError::AlreadyShowing:
            return "AlreadyShowing";
        case ShowError::InternalError:
            return "InternalError";
    }
    return "?";
}

const char* ToString(ShowCompletionState state) {
    switch (state) {
        case ShowCompletionState::Skipped:
            return "Skipped";
        case ShowCompletionState::Completed:
            return "Completed";
        case ShowCompletionState::Unknown:
            return "Unknown";
    }
    return "?";
}

}  // namespace platform::services

namespace platform::services::detail {

namespace {
// One call to a listener, through the core so repeats can be injected.
void Tell(const std::weak_ptr<SimCore>& core, std::function<void()> call) {
    // The weak pointer means a queued call does not keep the core alive; once the core is gone,
    // the call is dropped and the listener hears nothing.
    if (auto c = core.lock()) c->Deliver(call);
}

// Only for drawing: the network itself treats every placement alike.
bool LooksRewarded(const std::string& placementId) {
    std::string lower(placementId);
    // Lower-casing makes "Rewarded_Video" and "rewardedVideo" both match "reward". The unsigned
    // char parameter matters because tolower is undefined for negative char values.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return std::tolower(c); });
    return lower.find("reward") != std::string::npos;
}
}  // namespace

void SimSecondNetwork::Initialize(const std::string& gameId, bool testMode,
                                  std::shared_ptr<InitializationListener> listener) {
    // The settings are copied under the lock when the call is made, so changing them during the
    // latency does not alter this call's outcome.
    double latency;
    bool fails;
    std::string error;
    {
        std::lock_guard lock(core_->mutex);
        latency = core_->settings.second.initLatency;
        fails = core_->settings.second.initFailure;
        error = core_->settings.second.initError;
        // The id and test mode are recorded at once, even if the initialisation later fails.
        gameId_ = gameId;
        testMode_ = testMode;
    }
    // Without a listener no task is posted, so the network stays uninitialised and later loads
    // fail with NotInitialized.
    if (!listener) return;
    core_->After(latency, [weak = weak_from_this(), core = std::weak_ptr<SimCore>(core_), listener,
                           gameId, fails, error] {
        auto self = weak.lock();
        if (!self) return;
        // An empty game id is reported ahead of the configured failure, so InvalidArgument wins
        // when both apply.
        if (gameId.empty())
            return Tell(core, [listener] {
                listener->OnInitializationFailed(InitializationError::InvalidArgument,
                                                 "The game id is empty.");
            });
        if (fails)
            return Tell(core, [listener, error] {
                listener->OnInitializationFailed(InitializationError::InternalError, error);
            });
        {
            // The flag is set before the listener is told, so a Load made from
            // OnInitializationComplete gets past its initialisation check. The inner block frees
            // the mutex first, because Tell leads to Deliver, which locks it again.
            std::lock_guard lock(self->core_->mutex);
            self->initialized_ = true;
        }
        Tell(core, [listener] { listener->OnInitializationComplete(); });
    });
}

bool SimSecondNetwork::isInitialized() const {
    std::lock_guard lock(core_->mutex);
    return initialized_;
}

std::string SimSecondNetwork::gameId() const {
    std::lock_guard lock(core_->mutex);
    return gameId_;
}

bool SimSecondNetwork::testMode() const {
    std::lock_guard lock(core_->mutex);
    return testMode_;
}

void SimSecondNetwork::Load(const std::string& placementId,
                            std::shared_ptr<LoadListener> listener) {
    if (!listener) return;
    std::lock_guard lock(core_->mutex);
    const std::weak_ptr<SimCore> core = core_;
    // Capturing by reference is fine here, since fail is used only within this call. The task it
    // posts outlives the call and therefore copies everything it needs. Even an immediate failure
    // reaches the listener through a task, never from inside Load while the mutex is held.
    auto fail = [&](LoadError error, std::string message, double latency) {
        core_->After(latency, [core, listener, placementId, error, message] {
            Tell(core, [listener, placementId, error, message] {
                listener->OnAdFailedToLoad(placementId, error, message);
            });
        });
    };
    // Misuse is reported with no delay, while a missing fill below waits for the placement's
    // latency as a real request would.
    if (!initialized_) return fail(LoadError::NotInitialized, "The network is not initialised.", 0);
    if (placementId.empty())
        return fail(LoadError::InvalidArgument, "The placement id is empty.", 0);
    const AdBehaviour b = core_->settings.second.For(placementId);
    if (!b.fill || b.emptyResponse) return fail(LoadError::NoFill, b.loadError, b.latency);
    core_->After(b.latency, [weak = weak_from_this(), core, listener, placementId] {
        auto self = weak.lock();
        if (!self) return;
        {
            std::lock_guard lock(self->core_->mutex);
            // Marked ready before OnAdLoaded, so the listener can call Show straight away. Loading
            // the same placement twice leaves one entry, which is good for one show.
            self->ready_.insert(placementId);
        }
        Tell(core, [listener, placementId] { listener->OnAdLoaded(placementId); });
    });
}

void SimSecondNetwork::Show(const std::string& placementId,
                            std::shared_ptr<ShowListener> listener) {
    if (!listener) return;
    std::lock_guard lock(core_->mutex);
    const std::weak_ptr<SimCore> core = core_;
    auto fail = [&](ShowError error, std::string message) {
        core_->After(0, [core, listener, placementId, error, message] {
            Tell(core, [listener, placementId, error, message] {
                listener->OnShowFailure(placementId, error, message);
            });
        });
    };
    // The checks run from the general to the particular and the first that applies is reported.
    // None of these failures touches ready_, so a placement that was loaded can be shown later
    // without another Load.
    if (!initialized_) return fail(ShowError::NotInitialized, "The network is not initialised.");
    if (!ready_.count(placementId))
        return fail(ShowError::NotReady, "The placement " + placementId + " is not ready.");
    if (showing_) return fail(ShowError::AlreadyShowing, "Another ad is showing.");
    const AdBehaviour& b = core_->settings.second.For(placementId);
    if (b.showFailure) return fail(ShowError::InternalError, b.showError);

    const double now = core_->clock->Now();
    AdCard card;
    card.kind = LooksRewarded(placementId) ? CardKind::Rewarded : CardKind::Interstitial;
    card.network = "second";
    card.adUnitId = placementId;
    card.shownAt = now;
    // With now at 100 and adSeconds at 5, endsAt is 105; Finish uses it to tell a skipped ad from
    // a completed one.
    card.endsAt = now + core_->settings.display.adSeconds;
    auto weak = weak_from_this();
    AdScreen::Actions actions;
    std::uint64_t serial = 0;
    // The serial is known only after OpenCard; the actions read it through this box.
    auto serialBox = std::make_shared<std::uint64_t>(0);
    // Close reports the ad as unwatched and leaves it to Finish to correct that from the clock.
    // The actions hold weak pointers, so an open card does not keep the network alive.
    actions.close = [weak, serialBox] {
        if (auto self = weak.lock()) self->Finish(*serialBox, /*watched=*/false);
    };
    actions.click = [weak, core, listener, placementId] {
        // The click is posted rather than called here, so the listener runs on the service thread
        // whichever thread pressed the card.
        if (auto self = weak.lock())
            self->core_->After(0, [core, listener, placementId] {
                Tell(core, [listener, placementId] { listener->OnShowClick(placementId); });
            });
    };
    serial = core_->screen.OpenCard(card, std::move(actions));
    // A serial of 0 means the screen refused the card. The placement is still in ready_ at this
    // point, so the loaded ad is not lost.
    if (!serial) return fail(ShowError::AlreadyShowing, "Another full-screen ad is showing.");
    *serialBox = serial;
    ready_.erase(placementId);  // the network's ad is used up
    // Recorded before the mutex is released; a Finish from the close action or the timer waits for
    // that mutex and then finds the matching card.
    showing_ = Showing{serial, placementId, card.endsAt, listener};
    core_->After(0, [core, listener, placementId] {
        Tell(core, [listener, placementId] { listener->OnShowStart(placementId); });
    });
    // The timer carries this card's serial, so if the player has closed the ad and opened another
    // by then, Finish ignores it.
    if (core_->settings.display.autoClose)
        core_->After(core_->settings.display.adSeconds, [weak, serial] {
            if (auto self = weak.lock()) self->Finish(serial, /*watched=*/true);
        });
}

// Ends the showing for both the close action and the timer. It takes the mutex itself, so callers
// must not hold it.
void SimSecondNetwork::Finish(std::uint64_t card, bool watched) {
    std::lock_guard lock(core_->mutex);
    // Whichever of the two comes first clears showing_; the second finds nothing, or another
    // card's serial, and returns. This keeps one showing from being finished twice.
    if (!showing_ || showing_->card != card) return;
    Showing done = std::move(*showing_);
    showing_.reset();
    // For an ad that ends at 105, closing at 103 stays Skipped, while closing at 105 or later
    // becomes Completed.
    if (!watched && core_->clock->Now() >= done.endsAt) watched = true;  // closed after the end
    core_->screen.RemoveCard(card);
    const auto state = watched ? ShowCompletionState::Completed : ShowCompletionState::Skipped;
    // Posted after showing_ was cleared, so a listener may start the next ad from OnShowComplete
    // without getting AlreadyShowing for this one. The listener and placement id come from the
    // moved-out copy, as showing_ no longer holds them.
    core_->After(0, [core = std::weak_ptr<SimCore>(core_), listener = done.listener,
                     placementId = done.placementId, state] {
        Tell(core,
             [listener, placementId, state] { listener->OnShowComplete(placementId, state); });
    });
}

}  // namespace platform::services::detail
