/*
 * Connects the settings controls to the saved values in both directions. ShowSaved reads the store
 * into the controls, and the listeners added in Start write each change back and save it. Quality
 * has no listener here: NextGraphicsQuality is the method to call for a press, and it steps from
 * the stored value.
 */
#include "ui/GameSettings.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "ui/Subtitles.h"

NL_REGISTER_COMPONENT(GameSettings) {
    t.Field("lookSensitivity", &GameSettings::lookSensitivity);
    t.Field("lookSensitivityValue", &GameSettings::lookSensitivityValue);
    t.Field("invertLook", &GameSettings::invertLook);
    t.Field("subtitles", &GameSettings::subtitles);
    t.Field("graphicsQualityText", &GameSettings::graphicsQualityText);
    t.Method("NextGraphicsQuality", &GameSettings::NextGraphicsQuality);
}

std::string GameSettings::SavedQuality(platform::World& world) {
    const std::string q = world.store().GetString(kQualityKey, "medium");
    // An unknown word counts as medium, so the next press after it stores "high".
    return q == "low" || q == "high" ? q : "medium";
}

void GameSettings::ShowQuality(const std::string& quality) {
    if (RuntimeTextLocalization* t = graphicsQualityText.get()) t->UpdateLocalization("quality_" + quality);
}

void GameSettings::NextGraphicsQuality() {
    const std::string now = SavedQuality(world());
    // The order is low, medium, high and then low again.
    const std::string next = now == "low" ? "medium" : now == "medium" ? "high" : "low";
    world().store().SetString(kQualityKey, next);
    world().store().Save();
    ShowQuality(next);
}

void GameSettings::ShowSensitivity(int percent) {
    if (platform::ui::Text* t = lookSensitivityValue.get()) t->text = std::to_string(percent) + "%";
}

void GameSettings::ShowSaved() {
    auto& store = world().store();
    // A stored 0 shows as 5 and a stored 5000 as 1000; the store itself keeps its number until the
    // slider is moved.
    const int percent =
        std::clamp(store.GetInt(kSensitivityKey, 100), kMinSensitivity, kMaxSensitivity);
    // Set without notifying, here and for the toggles below, because the listeners would otherwise
    // save the values that were just read.
    if (platform::ui::Slider* s = lookSensitivity.get()) s->SetValueWithoutNotify(float(percent));
    ShowSensitivity(percent);
    if (platform::ui::Toggle* t = invertLook.get()) t->SetIsOnWithoutNotify(store.GetInt(kInvertKey, 0) != 0);
    if (platform::ui::Toggle* t = subtitles.get()) t->SetIsOnWithoutNotify(Subtitles::SavedChoice(world()));
    ShowQuality(SavedQuality(world()));
}

void GameSettings::OnEnable() {
    // Before Start has run this does nothing, as Start does the first showing itself.
    if (listening_) ShowSaved();
}

void GameSettings::Start() {
    ShowSaved();
    // The listeners are added here and not in OnEnable, so reopening the panel doesn't add them a
    // second time.
    listening_ = true;
    // Written through at once: a setting must survive the game being closed.
    if (platform::ui::Slider* s = lookSensitivity.get())
        s->onValueChanged.AddListener(*this, [this](float v) {
            // The slider gives a float, so 149.6 is stored and shown as 150.
            const int percent = std::clamp(int(std::lround(v)), kMinSensitivity, kMaxSensitivity);
            world().store().SetInt(kSensitivityKey, percent);
            world().store().Save();
            ShowSensitivity(percent);
        });
    if (platform::ui::Toggle* t = invertLook.get())
        t->onValueChanged.AddListener(*this, [this](bool on) {
            world().store().SetInt(kInvertKey, on ? 1 : 0);
            world().store().Save();
        });
    if (platform::ui::Toggle* t = subtitles.get())
        t->onValueChanged.AddListener(*this, [this](bool on) {
            world().store().SetInt(Subtitles::kPrefKey, on ? 1 : 0);
            world().store().Save();
        });
}
