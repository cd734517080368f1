/*
 * Copies the world pose of one model bone onto this object every frame. Node finds the bone and
 * caches it, and LateUpdate does the placing; Start calls it too, so the part need not wait for
 * the first late update.
 */
#include "prank/TeaserBabyPart.h"

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/render/ModelInstance.h"
#include "platform/scene/GameObject.h"

NL_REGISTER_COMPONENT(TeaserBabyPart) {
    t.Field("bone", &TeaserBabyPart::bone);
    t.Field("offset", &TeaserBabyPart::offset);
}

void TeaserBabyPart::Start() { LateUpdate(); }

platform::Transform* TeaserBabyPart::Node() {
    if (node_) return node_.get();
    platform::Transform* root = transform().root();
    auto* model = root ? root->gameObject().GetComponentInChildren<platform::render::ModelInstance>(true) : nullptr;
    // The bone is looked up among the model's nodes, so a model not yet built is built first.
    if (model && !model->built()) model->Build();
    if (platform::Transform* node = model ? model->FindNode(bone) : nullptr) {
        node_ = node;
        return node;
    }
    // Once: the part stays where the scene put it.
    if (!reported_) {
        // Only the message is limited to once; the search runs again on each call until it finds
        // the node.
        reported_ = true;
        platform::log::Error("TeaserBabyPart on '{}': {}", gameObject().name,
                             model ? "the model has no node '" + bone + "'" : std::string("no model under its root"));
    }
    return nullptr;
}

void TeaserBabyPart::LateUpdate() {
    platform::Transform* node = Node();
    if (!node) return;
    transform().SetPositionAndRotation(node->TransformPoint(offset), node->rotation());
}
