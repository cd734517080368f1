/*
 * Registers the text component's fields for scene data, including color and raycastTarget, which
 * Text does not declare itself but gets from Graphic.
 */
#include "platform/ui/Text.h"

#include "platform/data/Registry.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(Text) {
    t.Field("text", &Text::text);
    t.Field("font", &Text::font);
    t.Field("fontSize", &Text::fontSize);
    t.Field("alignment", &Text::alignment);
    t.Field("outlineColor", &Text::outlineColor);
    t.Field("color", &Text::color);
    t.Field("raycastTarget", &Text::raycastTarget);
}

}  // namespace platform::ui
