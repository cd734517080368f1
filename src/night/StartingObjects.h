#pragma once
// Objects the night scene keeps switched off in the file and shows when it starts.
#include <vector>

#include "platform/scene/Component.h"
#include "platform/scene/GameObject.h"

class StartingObjects : public platform::Component {
public:
    std::vector<platform::Ref<platform::GameObject>> objects;

    void Start() override;
};
