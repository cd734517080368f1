#pragma once
// A conversation shown one line at a time in the dialogue panel. Line i is
// the string-table entry `dialougeID` + i; lines alternate green and yellow.
// The skip button shows the next line; after the last one the controls come
// back, the mission moves on and the next dialogue of the chain is enabled.
#include <string>
#include <vector>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/ui/Button.h"
#include "platform/ui/Text.h"

class NewModeManager;
class RuntimeTextLocalization;
class TextController;

class Dialogue : public platform::Component {
public:
    platform::Ref<NewModeManager> newModeManager;
    platform::Ref<platform::ui::Text> textComponent;  // its object carries a RuntimeTextLocalization
    platform::Ref<platform::GameObject> dialogueObject;  // the panel
    std::vector<std::string> lines;  // only the count is used; texts come from the string table
    std::string dialougeID;          // key prefix of the lines
    platform::Ref<platform::GameObject> nextDialouge;  // may be none
    platform::audio::AudioClipPtr tickSound;           // not read
    float textSpeed = 0;                               // not read

    int index = 0;        // the next line to show
    bool isGreen = true;  // colour of the next line
    platform::Ref<platform::GameObject> playerControls;   // handed over by the caller
    platform::Ref<TextController> textController;         // handed over by the caller
    platform::Ref<RuntimeTextLocalization> runtimeTextLocalization;  // found at start

    void Start() override;

    void StartDialougeShow(platform::GameObject* controls, TextController* textControl);
    void StartDialogueStatic();
    void TypeLineStatic();
    void SkipNext();

private:
    platform::ui::Button* SkipButton() const;
    RuntimeTextLocalization* Localizer();
};
