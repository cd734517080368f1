#pragma once
// The pick or interact button says what a press will do with what the
// cross-hair is on: pick it up, answer the phone, open a door, talk to the
// baby, put the carried thing down or into the machine, go to bed... One
// component serves the story's hands and the night's and seasonal ones, so
// the words come from one table (`label`'s, "PickButton").
#include <string>

#include "platform/scene/Component.h"
#include "ui/RuntimeTextLocalization.h"

class PickController;
class NewModeInteractController;
class ChristmasIntractController;

class PickButtonLabel : public platform::Component {
public:
    // The hands the button belongs to; with none set, the first of the
    // three kinds found in the scene.
    platform::Ref<PickController> pickController;
    platform::Ref<NewModeInteractController> nightHands;
    platform::Ref<ChristmasIntractController> seasonalHands;
    platform::Ref<RuntimeTextLocalization> label;  // the button's text
    std::string shownKey;                          // the entry on the button now

    // The entry for a press on what the hands aim at now.
    static std::string KeyFor(const PickController& hands);
    static std::string KeyFor(const NewModeInteractController& hands);
    static std::string KeyFor(const ChristmasIntractController& hands);

    void Update() override;
};
