#pragma once
// The second ad network: interstitial and rewarded placements addressed by
// name. It keeps loaded ads itself; the game only loads, shows and listens.
// Listener calls arrive on the service thread.
#include <memory>
#include <string>

namespace platform::services {

enum class InitializationError { InternalError, InvalidArgument };
enum class LoadError { NotInitialized, NoFill, InternalError, InvalidArgument };
enum class ShowError { NotInitialized, NotReady, AlreadyShowing, InternalError };
enum class ShowCompletionState { Skipped, Completed, Unknown };

// The names the network gives its errors, as logged.
const char* ToString(InitializationError error);
const char* ToString(LoadError error);
const char* ToString(ShowError error);
const char* ToString(ShowCompletionState state);

class InitializationListener {
public:
    virtual ~InitializationListener() = default;
    virtual void OnInitializationComplete() = 0;
    virtual void OnInitializationFailed(InitializationError error, const std::string& message) = 0;
};

class LoadListener {
public:
    virtual ~LoadListener() = default;
    virtual void OnAdLoaded(const std::string& placementId) = 0;
    virtual void OnAdFailedToLoad(const std::string& placementId, LoadError error,
                                  const std::string& message) = 0;
};

class ShowListener {
public:
    virtual ~ShowListener() = default;
    virtual void OnShowStart(const std::string& placementId) = 0;
    virtual void OnShowClick(const std::string& placementId) = 0;
    // Completed: played to the end; skipped: closed early.
    virtual void OnShowComplete(const std::string& placementId, ShowCompletionState state) = 0;
    virtual void OnShowFailure(const std::string& placementId, ShowError error,
                               const std::string& message) = 0;
};

// The network holds each listener until its last call has been made.
class SecondAdNetwork {
public:
    virtual ~SecondAdNetwork() = default;
    virtual void Initialize(const std::string& gameId, bool testMode,
                            std::shared_ptr<InitializationListener> listener) = 0;
    virtual bool isInitialized() const = 0;
    virtual void Load(const std::string& placementId, std::shared_ptr<LoadListener> listener) = 0;
    virtual void Show(const std::string& placementId, std::shared_ptr<ShowListener> listener) = 0;
};

}  // namespace platform::services
