#include "night/Dialogue.h"

#include "platform/data/Registry.h"
#include "ui/RuntimeTextLocalization.h"

NL_REGISTER_COMPONENT(Dialogue) {
    // TODO(night-c): "newModeManager" registers once the night manager's header is on main.
    t.Field("textComponent", &Dialogue::textComponent);
    t.Field("dialogueObject", &Dialogue::dialogueObject);
    t.Field("lines", &Dialogue::lines);
    t.Field("dialougeID", &Dialogue::dialougeID);
    t.Field("nextDialouge", &Dialogue::nextDialouge);
    t.Field("tickSound", &Dialogue::tickSound);
    t.Field("textSpeed", &Dialogue::textSpeed);
    t.Method("StartDialogueStatic", &Dialogue::StartDialogueStatic);
    t.Method("TypeLineStatic", &Dialogue::TypeLineStatic);
    t.Method("SkipNext", &Dialogue::SkipNext);
}

void Dialogue::Start() {}
void Dialogue::StartDialougeShow(platform::GameObject*, TextController*) {}
void Dialogue::StartDialogueStatic() {}
void Dialogue::TypeLineStatic() {}
void Dialogue::SkipNext() {}
