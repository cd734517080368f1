#include "core/FadeController.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(FadeController) {
    t.Field("fadeIn", &FadeController::fadeIn);
    t.Field("fadeOut", &FadeController::fadeOut);
    t.Method("ShowFade", &FadeController::ShowFade);
    t.Method("HideFade", &FadeController::HideFade);
}

void FadeController::Awake() {
    group = GetComponent<platform::ui::CanvasGroup>();
}

// A manager may call in before this overlay's own Awake ran (the story
// manager sets its level up while the scene is still waking), so the group is
// also looked up on demand.
platform::ui::CanvasGroup* FadeController::Group() {
    if (!group) group = GetComponent<platform::ui::CanvasGroup>();
    if (!group) {
        platform::log::Error(
            "FadeController on '{}' has no CanvasGroup on its object; the fade cannot run",
            gameObject().name);
        return nullptr;
    }
    return group.get();
}

void FadeController::Update() {
    platform::ui::CanvasGroup* g = group.get();
    if (!g) return;
    const float dt = world().time.deltaTime;
    if (fadeIn && g->alpha < 1.0f) {
        g->alpha += dt;
        if (g->alpha >= 1.0f) fadeIn = false;
    }
    if (fadeOut && g->alpha >= 0.0f) {
        g->alpha -= dt;
        if (g->alpha == 0.0f) {
            fadeOut = false;
            gameObject().SetActive(false);
        }
    }
}

void FadeController::ShowFade() {
    gameObject().SetActive(true);
    fadeIn = true;
    if (platform::ui::CanvasGroup* g = Group()) {
        g->interactable = true;
        g->blocksRaycasts = true;
    }
}

void FadeController::HideFade() {
    fadeOut = true;
    if (platform::ui::CanvasGroup* g = Group()) {
        g->interactable = false;
        g->blocksRaycasts = false;
    }
}
