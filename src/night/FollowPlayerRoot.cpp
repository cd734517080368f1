/*
 * Places this object at a followed transform plus an offset in LateUpdate, and leaves it alone
 * while no transform is set.
 */
#include "night/FollowPlayerRoot.h"

#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "story/GameManager.h"

NL_REGISTER_COMPONENT(FollowPlayerRoot) {
    t.Field("firstPerson", &FollowPlayerRoot::firstPerson);
    t.Field("offset", &FollowPlayerRoot::offset);
}

void FollowPlayerRoot::Start() {
    gameManager = world().FindObjectOfType<GameManager>();
}

void FollowPlayerRoot::LateUpdate() {
    // The offset does not turn with the followed object.
    if (platform::Transform* followed = firstPerson.get())
        transform().SetPosition(followed->position() + offset);
}
