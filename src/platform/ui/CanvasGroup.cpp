/*
 * Folds the enabled groups on an object and its ancestors into one opacity and two switches,
 * walking upwards on each call and caching nothing.
 */
#include "platform/ui/CanvasGroup.h"

#include "platform/data/Registry.h"
#include "platform/scene/GameObject.h"

namespace platform::ui {

NL_REGISTER_COMPONENT(CanvasGroup) {
    t.Field("alpha", &CanvasGroup::alpha);
    t.Field("interactable", &CanvasGroup::interactable);
    t.Field("blocksRaycasts", &CanvasGroup::blocksRaycasts);
    t.Field("ignoreParentGroups", &CanvasGroup::ignoreParentGroups);
}

CanvasGroup::State CanvasGroup::Effective(const GameObject& object) {
    State s;
    for (const Transform* t = &object.transform(); t; t = t->parent()) {
        bool stop = false;
        for (CanvasGroup* g : t->gameObject().GetComponents<CanvasGroup>()) {
            if (!g->enabled()) continue;
            s.alpha *= g->alpha;
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // The flag takes effect only after this object's whole list is folded, so a second
            // group beside it still counts. Two levels at alpha 0.5 give 0.25.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

}  // namespace platform::ui
