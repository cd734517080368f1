#pragma once
// The pick button says what a press will do with what the cross-hair is on:
// pick it up, answer the phone, open a door, or put the carried thing down
// on its place. The words are entries of `label`'s table ("pick_up",
// "answer", "open", "put_down").
#include <string>

#include "platform/scene/Component.h"
#include "ui/RuntimeTextLocalization.h"

class PickController;

class PickButtonLabel : public platform::Component {
public:
    platform::Ref<PickController> pickController;  // unset: the first in the scene
    platform::Ref<RuntimeTextLocalization> label;  // the button's text
    std::string shownKey;                          // the entry on the button now

    // The entry for a press on what the hands aim at now.
    static std::string KeyFor(const PickController& hands);

    void Update() override;
};
