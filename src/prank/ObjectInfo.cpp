/*
 * Reads and writes one object's count in the persisted store under its own name, with IsStockKey
 * guarding both directions. The label is drawn from the store rather than from the value passed
 * in, so a refused name shows 0.
 */
#include "prank/ObjectInfo.h"

#include <string>

#include "core/GameState.h"
#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"

NL_REGISTER_COMPONENT(ObjectInfo) {
    t.Field("objectName", &ObjectInfo::objectName);
    t.Field("objectCountText", &ObjectInfo::objectCountText);
}

bool ObjectInfo::IsStockKey(const std::string& name) {
    namespace k = game::keys;
    // The match is exact and case-sensitive. A new saved key of the game has to be added here too,
    // or an object of that name could overwrite it.
    for (const char* reserved : {k::LevelIndex, k::NightIndex, k::Currency, k::normalLevelAd,
                                 k::nightLevelAd, k::LocaleKey, k::optionValue, k::once})
        if (name == reserved) return false;
    return !name.empty();
}

int ObjectInfo::Stock() const {
    return IsStockKey(objectName) ? world().store().GetInt(objectName) : 0;
}

void ObjectInfo::SetStock(int value) {
    if (IsStockKey(objectName)) world().store().SetInt(objectName, value);
    ShowStock();
}

void ObjectInfo::ShowStock() {
    if (platform::ui::Text* label = objectCountText.get()) label->text = std::to_string(Stock());
}
