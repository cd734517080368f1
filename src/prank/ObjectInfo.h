#pragma once
// One throwable object of the prank mode: its name (the key of its saved
// stock and the reward key that refills it) and the label showing the stock.
#include <string>

#include "platform/scene/Component.h"
#include "platform/scene/Handle.h"
#include "platform/ui/Text.h"

class ObjectInfo : public platform::Component {
public:
    std::string objectName;
    platform::Ref<platform::ui::Text> objectCountText;

    // Whether `name` may hold a stock. An empty name, or one of the game's own
    // saved keys ("Currency", "LevelIndex", ...), would overwrite progress
    // with a throw count, so such an object has no stock: it is never written
    // and reads as empty.
    static bool IsStockKey(const std::string& name);
    // The stock under objectName (0 when absent or not a stock key).
    int Stock() const;
    // Stores `value` under objectName and shows what the store then holds.
    // Nothing is written for a name that is not a stock key.
    void SetStock(int value);
    // Shows the stored stock on objectCountText.
    void ShowStock();
};
