#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "platform/scene/SceneComponents.h"
#include "support/Recorder.h"

using platform::GameObject;
using platform::World;
using testsupport::Journal;
using testsupport::Recorder;

namespace {

// The kept answers must be the walk's answers after every kind of change,
// including the ones that do not count as a change of the tree (switching
// on and off, a destroy still pending, a tag taken away).
TEST(SceneComponents, KeptAnswersMatchAFreshWalkThroughEveryChange) {
    Journal j;  // outlives the world, whose teardown still writes to it
    World world;
    GameObject* a = world.CreateObject("A");
    GameObject* b = world.CreateObject("B");
    GameObject* child = world.CreateObject("Child", &a->transform());
    for (GameObject* o : {a, b, child}) {
        o->tag = "Path";
        o->AddComponent<Recorder>()->journal = &j;
    }
    platform::SceneComponents<Recorder> kept;
    platform::SceneTagged path("Path");

    const std::vector<std::pair<const char*, std::function<void()>>> steps = {
        {"as built", [] {}},
        {"parent switched off", [&] { a->SetActive(false); }},
        {"parent on again", [&] { a->SetActive(true); }},
        {"component switched off", [&] { a->GetComponent<Recorder>()->SetEnabled(false); }},
        {"a second component", [&] { child->AddComponent<Recorder>()->journal = &j; }},
        {"tag taken away", [&] { a->tag = "Untagged"; }},
        {"child moved to the other root", [&] { child->transform().SetParent(&b->transform()); }},
        {"component destroyed, not yet gone", [&] { world.Destroy(b->GetComponent<Recorder>()); }},
        {"object destroyed, not yet gone", [&] { world.Destroy(b); }},
        {"next frame", [&] { world.Step(1.0f / 60.0f); }},
        {"a new object", [&] {
             GameObject* c = world.CreateObject("C");
             c->tag = "Path";
             c->AddComponent<Recorder>()->journal = &j;
         }},
    };
    for (const auto& [what, change] : steps) {
        change();
        EXPECT_EQ(kept.Active(world), world.FindObjectsOfType<Recorder>()) << what;
        EXPECT_EQ(path.First(world), world.FindWithTag("Path")) << what;
    }
}

}  // namespace
