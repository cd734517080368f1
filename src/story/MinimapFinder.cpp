/*
 * Redraws the guide line from a navmesh query in every physics step and periodically puts its own
 * object back at its parent's origin. When there is a destination, DrawPath switches the agent on,
 * asks for the route and copies the corners into the line. The reset at the end of FixedUpdate
 * switches the agent off until the next DrawPath. The renderer is looked up on demand, so other
 * components can switch the line before Start has run.
 */
#include "story/MinimapFinder.h"

#include <cmath>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"

NL_REGISTER_COMPONENT(MinimapFinder) {
    t.Field("destination", &MinimapFinder::destination);
    t.Field("lineWidth", &MinimapFinder::lineWidth);
    t.Field("updateRate", &MinimapFinder::updateRate);
    t.Field("yOffset", &MinimapFinder::yOffset);
    t.Method("UpdateDestination", &MinimapFinder::UpdateDestination);
    t.Method("ShowPath", &MinimapFinder::ShowPath);
    t.Method("ShowLine", &MinimapFinder::ShowLine);
    t.Method("HideLine", &MinimapFinder::HideLine);
    t.Method("DrawPath", &MinimapFinder::DrawPath);
}

void MinimapFinder::Start() {
    UpdateDestination();
    Line();
    agent = GetComponent<platform::navigation::NavMeshAgent>();
    if (!agent)
        platform::log::Error("MinimapFinder on '{}': no NavMeshAgent on the object, so no path",
                             gameObject().name);
    if (line) {
        line->startWidth = lineWidth;
        line->endWidth = lineWidth;
        line->SetPositionCount(0);
    } else {
        platform::log::Error("MinimapFinder on '{}': no LineRenderer on the object to draw on",
                             gameObject().name);
    }
}

platform::render::LineRenderer* MinimapFinder::Line() {
    if (!line) line = GetComponent<platform::render::LineRenderer>();
    return line.get();
}

// The result is also null when the finder has no renderer on its object, so callers test it before
// use.
platform::render::LineRenderer* MinimapFinder::SceneLine(platform::World& world) {
    MinimapFinder* finder = world.FindObjectOfType<MinimapFinder>();
    return finder ? finder->Line() : nullptr;
}

void MinimapFinder::FixedUpdate() {
    DrawPath();
    const platform::Time& clock = world().time;
    const double now = clock.inFixedTimeStep ? clock.fixedTime : clock.time;
    // The next time is kept in single precision; a step that lands on it
    // exactly must not read as just short of it.
    if (now + 1e-5 < nextTimeToUpdate) return;
    // updateRate is a frequency: at 4, a reset at time 2.0 sets the next one to 2.25. The test
    // also keeps zero out of the division.
    if (std::isfinite(updateRate) && updateRate > 0) {
        nextTimeToUpdate = static_cast<float>(now + 1.0 / updateRate);
    } else {
        // No sensible rate: reset at every step rather than never again.
        if (!rateReported_)
            platform::log::Error(
                "MinimapFinder on '{}': updateRate {} is not above 0; the agent is reset every "
                "physics step",
                gameObject().name, updateRate);
        rateReported_ = true;
        nextTimeToUpdate = static_cast<float>(now);
    }
    // DrawPath has already copied this step's corners, so the agent can stop here; the next
    // DrawPath enables it again.
    if (agent) agent->SetEnabled(false);
    transform().SetLocalPosition({0, 0, 0});
}

// The next marker must be active before this call, which is why the mission steps apply their
// object lists first.
void MinimapFinder::UpdateDestination() {
    if (platform::GameObject* marker = world().FindWithTag("Path"))
        destination = &marker->transform();
}

void MinimapFinder::ShowPath() {
    if (Line()) line->SetEnabled(true);
}

// Width and the enabled flag are independent: this does not bring back a line that was switched
// off with SetEnabled(false).
void MinimapFinder::ShowLine() {
    if (!Line()) return;
    line->startWidth = lineWidth;
    line->endWidth = lineWidth;
}

void MinimapFinder::HideLine() {
    if (!Line()) return;
    line->startWidth = 0;
    line->endWidth = 0;
}

void MinimapFinder::DrawPath() {
    if (!destination) {
        platform::log::Info("Please assign the destination");
        return;
    }
    if (!agent || !Line()) return;
    agent->SetEnabled(true);
    // The agent plans at once, so the corners are there in this same step.
    agent->SetDestination(destination->position());
    const std::vector<platform::Vec3>& corners = agent->path().corners;
    const platform::Vec3 raise(0, yOffset, 0);
    // Rewritten in place: one path query per step is the whole cost.
    line->SetPositionCount(static_cast<int>(corners.size()));
    // Point 0 is the object's own position instead of the first corner, so three corners give own
    // position, corner 1, corner 2.
    line->SetPosition(0, transform().position() + raise);
    if (corners.size() < 2) return;
    for (std::size_t i = 1; i < corners.size(); ++i)
        line->SetPosition(static_cast<int>(i), corners[i] + raise);
}
