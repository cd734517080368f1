#pragma once
// The persistent service holder: the one object that survives every scene
// load and gives every scene the same ad manager, analytics helper and remote
// switches. A copy in a scene loaded again removes itself.
#include "ads/AdsOnOff.h"
#include "ads/GA_Manager.h"
#include "ads/myAdManager.h"
#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"

class Instance : public platform::Component {
public:
    // The live holder; null before the first one is created (and in a scene
    // started on its own without one), so reaching through it then throws
    // platform::NullReference, which the frame loop logs.
    static platform::Ref<Instance> instance;

    platform::Ref<myAdManager> my_AdManager;
    platform::Ref<GA_Manager> ga_Manager;
    platform::Ref<AdsOnOff> ads_OnOff;

    void Awake() override;
    static Instance* GetInstance();

    static void ResetProcessState();
};
