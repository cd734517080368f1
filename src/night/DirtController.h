#pragma once
// A group of dirt pieces (children tagged "Dirt"). Each piece a cleaning
// zone destroys starts a one-second routine here; the group counts as clean
// once its list is down to `dirtCount`, and then drops the tool, hides its
// button and starts the next dialogue, once per group.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class NewModeManager;

class DirtController : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> dirtObject;  // destroyed pieces are dropped
    platform::Ref<NewModeManager> newModeManager;
    bool isBroom = false;   // cleaned with the broom
    bool isVacuum = false;  // cleaned with the vacuum
    int dirtCount = 0;      // pieces left at which the group is clean

    // `time` is not used: the wait is always one second, by which the
    // destroyed piece is gone.
    platform::Routine UpdateListAfterTime(float time);
    void UpdateList();

    bool cleaned() const { return cleaned_; }

private:
    bool cleaned_ = false;  // the group has handed its task on
};
