#pragma once
// Names the machine part an object is: "dustbag", "motor", "button" (night 0),
// "handle", "box" (night 1), "face", "redGlass", "frame" (night 2). Another id
// still counts as a part but ticks nothing.
#include <string>

#include "platform/scene/Component.h"

class MachineItem : public platform::Component {
public:
    std::string id;
};
