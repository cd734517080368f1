/*
 * Reads the stored balance once at start and compares it with the current one every frame,
 * touching the texts only when the difference changes.
 */
#include "ui/CoinsEarned.h"

#include "core/GameState.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

NL_REGISTER_COMPONENT(CoinsEarned) {
    t.Field("texts", &CoinsEarned::texts);
}

void CoinsEarned::Start() {
    startCoins = world().store().GetInt(game::keys::Currency, 0);
}

void CoinsEarned::Update() {
    const int earned = world().store().GetInt(game::keys::Currency, 0) - startCoins;
    // With shown starting at -1, a difference of 0 is still written once.
    if (earned == shown) return;
    shown = earned;
    for (const auto& ref : texts)
        if (DynamicTextController* t = ref.get()) t->UpdateScore(earned < 0 ? 0 : earned);
}
