#pragma once
// Stands in for a scene that is not built yet: says so in the log and, after
// `delay` seconds, goes back to the menu so the player is never stuck there.
#include <string>

#include "platform/scene/Component.h"

class ScenePlaceholder : public platform::Component {
public:
    std::string message = "This scene is not built yet";
    float delay = 2;

    void Start() override;

private:
    platform::Routine BackToMenu();
};
