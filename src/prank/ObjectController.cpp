/*
 * Keeps the bar's parallel lists in step by index: a selection hides the items and markers, shows
 * the chosen ones and hands the matching prefab to the TeaserRayController as its next throw.
 * Stocks are read and written through the ObjectInfo on each bar object. After a throw that
 * controller calls EmptyAllThings and then DecreaseAndSaveNumber, so the selected object has to
 * outlive the clearing.
 */
#include "prank/ObjectController.h"

#include "core/GameState.h"
#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/storage/PersistedStore.h"
#include "prank/ObjectInfo.h"

NL_REGISTER_COMPONENT(ObjectController) {
    t.Field("hitObject", &ObjectController::hitObject);
    t.Field("prefabObject", &ObjectController::prefabObject);
    t.Field("selector", &ObjectController::selector);
    t.Field("teaserRayController", &ObjectController::teaserRayController);
    t.Method("TrueHitObject", &ObjectController::TrueHitObject);
    t.Method("EmptyAllThings", &ObjectController::EmptyAllThings);
    t.Method("DecreaseAndSaveNumber", &ObjectController::DecreaseAndSaveNumber);
}

namespace {

// An index past the end and an empty reference are both skipped, so the selector list may be
// shorter than hitObject.
void SetShown(const std::vector<platform::Ref<platform::GameObject>>& list, std::size_t i,
              bool shown) {
    if (i < list.size())
        if (platform::GameObject* o = list[i].get()) o->SetActive(shown);
}

}  // namespace

// Null covers three cases alike: an index outside the bar, an empty slot and an object without an
// ObjectInfo. Callers need one test.
ObjectInfo* ObjectController::InfoAt(int index) const {
    if (index < 0 || static_cast<std::size_t>(index) >= hitObject.size()) return nullptr;
    platform::GameObject* element = hitObject[static_cast<std::size_t>(index)].get();
    return element ? element->GetComponent<ObjectInfo>() : nullptr;
}

void ObjectController::Start() {
    auto& store = world().store();
    for (std::size_t i = 0; i < hitObject.size(); ++i) {
        ObjectInfo* info = InfoAt(static_cast<int>(i));
        if (info && !ObjectInfo::IsStockKey(info->objectName))
            platform::log::Error(
                "Prank object '{}' (bar position {}) has a name that cannot hold a stock: it "
                "is empty or one of the game's own saved keys; it stays empty",
                hitObject[i]->name, i);
    }
    // The first start on this device fills every stock.
    if (store.GetString(game::keys::once) != "true") {
        // Once this flag is set, later starts skip the block and keep the counts already used up,
        // even those at 0.
        store.SetString(game::keys::once, "true");
        for (std::size_t i = 0; i < hitObject.size(); ++i)
            if (ObjectInfo* info = InfoAt(static_cast<int>(i))) info->SetStock(3);
    }
    // SetStock has already drawn the labels on a first start; on later starts this loop is what
    // fills them.
    for (std::size_t i = 0; i < hitObject.size(); ++i)
        if (ObjectInfo* info = InfoAt(static_cast<int>(i))) info->ShowStock();
}

void ObjectController::TrueHitObject(int objectIndex) {
    ObjectInfo* info = InfoAt(objectIndex);
    if (!info) {
        // A button wired to a position the bar does not have.
        platform::log::Error(
            "TrueHitObject({}): the bar has no object with an ObjectInfo there "
            "({} objects)",
            objectIndex, hitObject.size());
        return;
    }
    // Clearing the whole bar first keeps the previous choice from staying lit beside the new one.
    for (std::size_t i = 0; i < hitObject.size(); ++i) {
        SetShown(hitObject, i, false);
        SetShown(selector, i, false);
    }
    const auto index = static_cast<std::size_t>(objectIndex);
    TeaserRayController* touch = teaserRayController.get();
    // At a stock of 0 the prefab is cleared, so a press on the room throws nothing; at 1 the
    // object can still be chosen. selectedObject keeps its earlier value on this path.
    if (info->Stock() < 1) {
        if (touch) {
            touch->instantiateObj = nullptr;
            if (touch->rewardPanel) touch->rewardPanel->SetActive(true);
        }
    } else {
        SetShown(hitObject, index, true);
        if (touch)
            touch->instantiateObj = index < prefabObject.size()
                                        ? prefabObject[index]
                                        : platform::Ref<platform::GameObject>();
        selectedObject = hitObject[index];
    }
    // Done for both cases, so an object without stock is still marked while the reward panel is
    // open.
    SetShown(selector, index, true);
}

// selectedObject is kept here, because DecreaseAndSaveNumber runs after this and takes the stock
// from it.
void ObjectController::EmptyAllThings() {
    for (std::size_t i = 0; i < hitObject.size(); ++i) {
        SetShown(hitObject, i, false);
        SetShown(selector, i, false);
    }
    if (TeaserRayController* touch = teaserRayController.get()) touch->instantiateObj = nullptr;
}

void ObjectController::DecreaseAndSaveNumber() {
    platform::GameObject* selected = selectedObject.get();
    ObjectInfo* info = selected ? selected->GetComponent<ObjectInfo>() : nullptr;
    if (!info) return;
    // A stock of 3 becomes 2, both in the store and on the label. TrueHitObject hands out a prefab
    // from a stock of 1 up, so the last throw leaves 0.
    info->SetStock(info->Stock() - 1);
}
