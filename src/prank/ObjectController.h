#pragma once
// The prank mode's object bar: which object is selected, the saved stock of
// every object and its label, and the first-run filling of the stocks. An
// empty object opens the reward panel instead of being selected; the reward
// (handled by the ad manager) refills it.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"
#include "platform/scene/Handle.h"
#include "prank/TeaserRayController.h"

class ObjectInfo;

class ObjectController : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> hitObject;     // each carries an ObjectInfo
    std::vector<platform::Ref<platform::GameObject>> prefabObject;  // parallel: what a throw makes
    std::vector<platform::Ref<platform::GameObject>> selector;      // parallel: selection markers
    platform::Ref<TeaserRayController> teaserRayController;
    platform::Ref<platform::GameObject> selectedObject;

    void Start() override;

    void TrueHitObject(int objectIndex);
    void EmptyAllThings();
    void DecreaseAndSaveNumber();

private:
    ObjectInfo* InfoAt(int index) const;
};
