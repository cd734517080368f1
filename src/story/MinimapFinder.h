#pragma once
// The guiding path line. Every physics step it asks the navmesh for a walkable
// path from its own object (a child of the player) to `destination`, the
// active path marker, and writes the path's corners into the line on its own
// object, each raised by `yOffset`. The mission chain moves the marker on and
// calls UpdateDestination; the zones switch the line's drawing off and on.
//
// The agent is there for its path queries, but like any agent it also walks
// its object along the path; every 1 / updateRate seconds that is undone by
// putting the object back at its parent's origin. Give it speed 0 to keep
// the line's start at the player's feet.
#include "platform/navigation/NavMeshAgent.h"
#include "platform/render/LineRenderer.h"
#include "platform/scene/Component.h"
#include "platform/scene/Transform.h"

class MinimapFinder : public platform::Component {
public:
    platform::Ref<platform::render::LineRenderer> line;       // own object's, found at start
    platform::Ref<platform::navigation::NavMeshAgent> agent;  // own object's, found at start
    float nextTimeToUpdate = 0;                               // game time of the next agent reset
    platform::Ref<platform::Transform> destination;           // the marker led to; may be none
    float lineWidth = 0;   // both ends' width at start and after ShowLine
    float updateRate = 1;  // agent resets per second
    float yOffset = 0;     // height added to every point

    void Start() override;
    void FixedUpdate() override;

    // Leads the line to the first active object tagged "Path"; without one
    // the destination stays as it was.
    void UpdateDestination();
    void ShowPath();  // drawing on
    void ShowLine();  // both widths := lineWidth
    void HideLine();  // both widths := 0
    void DrawPath();

    // The line, found now if the component has not started yet. The zones
    // and the diaper's flight switch its drawing directly.
    platform::render::LineRenderer* Line();
    // The scene's path line, or null when the scene has none.
    static platform::render::LineRenderer* SceneLine(platform::World& world);

private:
    bool rateReported_ = false;
};
