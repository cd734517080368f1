#pragma once
// One throwable object of the prank mode: its name (the key of its saved
// stock and the reward key that refills it) and the label showing the stock.
// Today it holds only what the reward handling reads; the prank mode adds the rest.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

class ObjectInfo : public platform::Component {
public:
    std::string objectName;
    platform::Ref<platform::ui::Text> objectCountText;
};
