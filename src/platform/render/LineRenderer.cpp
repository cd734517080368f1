/*
 * Keeps a line's points and widths and works out from them the width at a place along it, the
 * world-space points and whether there is anything to draw. Points are stored exactly as given and
 * pass through the object's transform only in WorldPositions, so with useWorldSpace off the line
 * follows its object without any edit to the list.
 */
#include "platform/render/LineRenderer.h"

#include <algorithm>

#include "platform/data/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/Transform.h"

namespace platform::render {

// The clamp comes before the cast because a negative int would turn into a huge size_t.
void LineRenderer::SetPositionCount(int count) { positions.resize(static_cast<std::size_t>(std::max(0, count)), Vec3(0)); }

void LineRenderer::SetPosition(int index, const Vec3& position) {
    if (index < 0 || index >= positionCount()) return;
    positions[static_cast<std::size_t>(index)] = position;
}

Vec3 LineRenderer::GetPosition(int index) const {
    if (index < 0 || index >= positionCount()) return Vec3(0);
    return positions[static_cast<std::size_t>(index)];
}

// Widths 2 and 4 with a multiplier of 0.5 give 1.25 at t = 0.25: the blend is 2.5, then halved.
float LineRenderer::WidthAt(float t) const {
    return math::Lerp(startWidth, endWidth, math::Clamp01(t)) * widthMultiplier;
}

std::vector<Vec3> LineRenderer::WorldPositions() const {
    if (useWorldSpace) return positions;
    std::vector<Vec3> out;
    out.reserve(positions.size());
    for (const auto& p : positions) out.push_back(transform().TransformPoint(p));
    return out;
}

bool LineRenderer::drawsSomething() const {
    return isVisible() && positionCount() >= 2 &&
           (startWidth * widthMultiplier > 0 || endWidth * widthMultiplier > 0);
}

NL_REGISTER_COMPONENT(LineRenderer) {
    t.Field("materials", &LineRenderer::sharedMaterials);
    t.Field("castShadows", &LineRenderer::castShadows);
    t.Field("receiveShadows", &LineRenderer::receiveShadows);
    t.Field("positions", &LineRenderer::positions);
    t.Field("startWidth", &LineRenderer::startWidth);
    t.Field("endWidth", &LineRenderer::endWidth);
    t.Field("widthMultiplier", &LineRenderer::widthMultiplier);
    t.Field("startColor", &LineRenderer::startColor);
    t.Field("endColor", &LineRenderer::endColor);
    t.Field("loop", &LineRenderer::loop);
    t.Field("useWorldSpace", &LineRenderer::useWorldSpace);
}

}  // namespace platform::render
