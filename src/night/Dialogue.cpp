/*
 * Steps through a conversation by counting `index` up to the size of `lines`, and closes it on the
 * step after the last line. StartDialougeShow stores what the ending will need, resets the panel
 * and reaches TypeLineStatic through StartDialogueStatic; from then on a skip click gets there
 * through SkipNext. The skip button belongs to the manager, so it is looked up there when needed,
 * and Start points its click at this dialogue.
 */
#include "night/Dialogue.h"

#include <string>

#include "night/NewModeManager.h"
#include "night/TextController.h"
#include "platform/app/Log.h"
#include "platform/audio/AudioSource.h"
#include "platform/data/Registry.h"
#include "platform/ui/Button.h"
#include "ui/RuntimeTextLocalization.h"

NL_REGISTER_COMPONENT(Dialogue) {
    t.Field("newModeManager", &Dialogue::newModeManager);
    t.Field("textComponent", &Dialogue::textComponent);
    t.Field("dialogueObject", &Dialogue::dialogueObject);
    t.Field("lines", &Dialogue::lines);
    t.Field("dialougeID", &Dialogue::dialougeID);
    t.Field("nextDialouge", &Dialogue::nextDialouge);
    t.Field("tickSound", &Dialogue::tickSound);
    t.Field("textSpeed", &Dialogue::textSpeed);
    t.Method("StartDialougeShow", &Dialogue::StartDialougeShow);
    t.Method("StartDialogueStatic", &Dialogue::StartDialogueStatic);
    t.Method("TypeLineStatic", &Dialogue::TypeLineStatic);
    t.Method("SkipNext", &Dialogue::SkipNext);
}

namespace {

constexpr platform::Color kGreen{0, 1, 0, 1};
constexpr platform::Color kYellow{1, 235.0f / 255, 4.0f / 255, 1};

}  // namespace

// Gives null when either the manager or its button is not set, so callers have one pointer to
// test.
platform::ui::Button* Dialogue::SkipButton() const {
    NewModeManager* manager = newModeManager.get();
    return manager ? manager->skipButton.get() : nullptr;
}

// Looks the component up on first use and keeps it. A failed lookup is not remembered, so the next
// call tries again.
RuntimeTextLocalization* Dialogue::Localizer() {
    if (!runtimeTextLocalization)
        if (platform::ui::Text* text = textComponent.get())
            runtimeTextLocalization = text->GetComponent<RuntimeTextLocalization>();
    return runtimeTextLocalization.get();
}

void Dialogue::Start() {
    if (!Localizer())
        platform::log::Error("Dialogue on '{}': textComponent has no RuntimeTextLocalization beside it",
                             gameObject().name);
    // The most recently started dialogue owns the skip button.
    if (platform::ui::Button* skip = SkipButton()) {
        // A listener left from another dialogue would step that one too on the same click.
        skip->onClick.RemoveAllListeners();
        skip->onClick.AddListener(*this, [this] { SkipNext(); });
    } else {
        platform::log::Error("Dialogue on '{}': no night manager with a skipButton", gameObject().name);
    }
}

void Dialogue::StartDialougeShow(platform::GameObject* controls, TextController* textControl) {
    // Kept before the first line: a dialogue without lines ends inside
    // StartDialogueStatic and must still hand the controls back and move the
    // mission on.
    playerControls = controls;
    textController = textControl;
    if (platform::GameObject* panel = dialogueObject.get()) panel->SetActive(true);
    if (platform::ui::Text* text = textComponent.get()) text->text.clear();
    StartDialogueStatic();
}

void Dialogue::StartDialogueStatic() {
    index = 0;
    isGreen = true;
    TypeLineStatic();
    // Not for a dialogue that ended at once (no lines): it has already hidden it.
    if (index > 0)
        if (platform::ui::Button* skip = SkipButton()) skip->gameObject().SetActive(true);
    platform::log::Warning("start dialogue");
}

void Dialogue::TypeLineStatic() {
    if (index < static_cast<int>(lines.size())) {
        // Found now too: the manager may start a dialogue in the frame it appeared.
        if (RuntimeTextLocalization* localizer = Localizer())
            localizer->UpdateLocalization(dialougeID + std::to_string(index));
        // Counted up even without a localizer or text component, so the conversation can still
        // reach its end.
        ++index;
        if (platform::ui::Text* text = textComponent.get()) text->color = isGreen ? kGreen : kYellow;
        isGreen = !isGreen;
        return;
    }
    if (platform::GameObject* next = nextDialouge.get()) next->SetActive(true);
    if (platform::GameObject* panel = dialogueObject.get()) panel->SetActive(false);
    if (platform::GameObject* controls = playerControls.get()) controls->SetActive(true);
    if (TextController* mission = textController.get()) mission->UpdateMissionText();
    // Switching the object off does not end this call, so the skip button is still hidden
    // afterwards.
    gameObject().SetActive(false);
    if (platform::ui::Button* skip = SkipButton()) skip->gameObject().SetActive(false);
}

void Dialogue::SkipNext() {
    // The step runs before the sound, so the click that ends the conversation also plays it,
    // through the manager's source.
    TypeLineStatic();
    if (NewModeManager* manager = newModeManager.get())
        if (platform::audio::AudioSource* source = manager->objectSound.get())
            source->PlayOneShot(manager->TalkClickSound);
}
