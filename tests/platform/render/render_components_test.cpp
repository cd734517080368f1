/*
 * Builds Worlds holding render components and checks the state those components reach, along with
 * the errors they log. The scene test loads a fixture room and follows its meshes, materials and
 * settings through RenderAssets and RenderSettings; the others create objects in code and set
 * fields directly. Assets and settings are looked up through a World, and each test makes its own,
 * so no state passes between tests. The particle tests move time only through Step with a fixed
 * frame, which lets exact counts be worked out from the number of frames.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/render/Light.h"
#include "platform/render/LineRenderer.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/Renderer.h"
#include "platform/scene/World.h"

namespace {

using namespace platform::render;
using platform::Vec3;
using platform::log::Level;

// Sixty of these steps make one second of game time, so an emission rate of 60 gives one particle
// per step.
constexpr float kRenderComponentsFrame = 1.0f / 60.0f;

platform::WorldConfig RenderComponentsFixtureAssets() {
    platform::WorldConfig config;
    config.assetsDir = std::string(NL_TEST_DATA_DIR) + "/render";
    return config;
}

TEST(RenderScene, ASceneFileWiresMeshesMaterialsAndEffectsAndSurvivesMissingAssets) {
    platform::World world(RenderComponentsFixtureAssets());
    // Capturing starts before the load, because the missing mesh and material are reported while
    // the scene is being read.
    platform::log::LogCapture log;
    ASSERT_TRUE(world.LoadSceneFile(std::string(NL_TEST_DATA_DIR) + "/render/scenes/room.json"));

    auto* crate = world.Find("Crate");
    // Compares pointers: the scene and Primitive must hand out the same cube, not two equal ones.
    EXPECT_EQ(crate->GetComponent<MeshFilter>()->sharedMesh, RenderAssets::Of(world).Primitive(PrimitiveType::Cube));
    auto* r = crate->GetComponent<MeshRenderer>();
    ASSERT_EQ(r->sharedMaterials.size(), 2u);
    EXPECT_EQ(r->sharedMaterials[0]->name, "Wood");
    EXPECT_EQ(r->sharedMaterials[1]->shader, "Unlit");  // an inline material
    EXPECT_FALSE(r->castShadows);

    auto wedge = world.Find("Wedge")->GetComponent<MeshFilter>()->sharedMesh;
    EXPECT_EQ(wedge->name, "Wedge");
    EXPECT_EQ(wedge->subMeshCount(), 2);
    // Nine indices make three triangles.
    EXPECT_EQ(wedge->GetTriangles(1).size(), 9u);
    EXPECT_EQ(wedge->normals().size(), 4u);  // computed when the file has none
    auto wedgeMaterials = world.Find("Wedge")->GetComponent<MeshRenderer>()->sharedMaterials;
    EXPECT_EQ(wedgeMaterials[0], r->sharedMaterials[0]);  // the same shared asset
    // An unusable material leaves a fallback in its slot instead of null, so the slots keep lining
    // up with the two sub-meshes.
    EXPECT_TRUE(wedgeMaterials[1]->fallback);

    auto* skinned = world.Find("Baby")->GetComponent<SkinnedMeshRenderer>();
    EXPECT_EQ(skinned->sharedMesh->vertexCount(), 24);  // a cube stands in
    EXPECT_TRUE(log.Contains(Level::Error, "Mesh 'meshes/missing.json' not found"));
    EXPECT_TRUE(log.Contains(Level::Error, "Materials/Nowhere"));
    EXPECT_TRUE(log.Contains(Level::Error, "room.json"));

    const auto& settings = RenderSettings::Active(world);
    EXPECT_TRUE(settings.fog);
    EXPECT_EQ(settings.fogMode, FogMode::Linear);
    EXPECT_EQ(settings.fogEndDistance, 30.0f);
    auto* moon = world.Find("Moon")->GetComponent<Light>();
    EXPECT_EQ(moon->type, LightType::Directional);
    EXPECT_EQ(moon->intensity, 0.4f);

    // Switching a skinned renderer off hides it and nothing else.
    skinned->SetEnabled(false);
    EXPECT_FALSE(skinned->isVisible());
    EXPECT_TRUE(world.Find("Baby")->activeSelf());

    // A broken inline mesh is a scene error with its place.
    const auto bad = std::string(NL_TEST_DATA_DIR) + "/render/meshes/bad.json";
    // A file that fails to parse into a mesh still yields the cube: six faces with four corners
    // each give 24 vertices.
    EXPECT_EQ(RenderAssets::Of(world).LoadMesh("meshes/bad.json")->vertexCount(), 24);
    EXPECT_TRUE(log.Contains(Level::Error, "bad.json: sub-mesh 0"));
}

// Active is asked again after each change: it gives the defaults with no component, the component
// while enabled, and the defaults once more when it is disabled.
TEST(RenderScene, WithoutSettingsTheDefaultsApply) {
    platform::World world;
    world.CreateObject("Empty");
    EXPECT_FALSE(RenderSettings::Active(world).fog);
    auto* s = world.CreateObject("S")->AddComponent<RenderSettings>();
    s->fog = true;
    EXPECT_TRUE(RenderSettings::Active(world).fog);
    s->SetEnabled(false);
    EXPECT_FALSE(RenderSettings::Active(world).fog);
}

TEST(MeshFilter, OwnMeshIsACopyOnFirstUse) {
    platform::World world;
    auto shared = RenderAssets::Of(world).Primitive(PrimitiveType::Cube);
    auto* a = world.CreateObject("A")->AddComponent<MeshFilter>();
    auto* b = world.CreateObject("B")->AddComponent<MeshFilter>();
    // Both filters start on one mesh, so an edit leaking out of the copy would show up through b.
    a->sharedMesh = b->sharedMesh = shared;
    auto own = a->mesh();
    EXPECT_NE(own, shared);
    EXPECT_EQ(a->mesh(), own);
    own->SetVertices({{0, 0, 0}});
    EXPECT_EQ(b->sharedMesh->vertexCount(), 24);
}

TEST(LineRenderer, PointsWidthsAndVisibility) {
    platform::World world;
    auto* go = world.CreateObject("Line");
    auto* line = go->AddComponent<LineRenderer>();
    EXPECT_FALSE(line->drawsSomething());
    line->SetPositionCount(3);
    // Points added by raising the count start at the origin.
    EXPECT_EQ(line->GetPosition(2), Vec3(0));
    line->SetPosition(1, {1, 0, 0});
    line->SetPosition(3, {9, 9, 9});   // ignored: past the end
    line->SetPosition(-1, {9, 9, 9});  // ignored
    EXPECT_EQ(line->positions, (std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 0}}));
    // Reading past the end gives the zero vector and does not fail.
    EXPECT_EQ(line->GetPosition(7), Vec3(0));

    line->startWidth = 0.15f;
    line->endWidth = 0.05f;
    line->widthMultiplier = 2;
    // Width runs linearly from start to end, then is multiplied: 0.15 × 2 = 0.3 at the start, 0.1
    // × 2 = 0.2 halfway. A position of 3 is clamped to the end, 0.05 × 2 = 0.1.
    EXPECT_FLOAT_EQ(line->WidthAt(0), 0.3f);
    EXPECT_FLOAT_EQ(line->WidthAt(0.5f), 0.2f);
    EXPECT_FLOAT_EQ(line->WidthAt(3), 0.1f);
    EXPECT_TRUE(line->drawsSomething());
    line->startWidth = line->endWidth = 0;  // a hidden line keeps its points
    EXPECT_FALSE(line->drawsSomething());
    // The width is restored first, so the next false result can only come from the disabled
    // component.
    line->startWidth = 1;
    line->SetEnabled(false);
    EXPECT_FALSE(line->drawsSomething());
    line->SetEnabled(true);
    // A negative count is treated as zero and drops the points.
    line->SetPositionCount(-4);
    EXPECT_EQ(line->positionCount(), 0);

    go->transform().SetPosition({0, 0, 5});
    line->SetPositions({{1, 0, 0}});
    line->useWorldSpace = false;
    // With world space off, the object's position is added: (1,0,0) + (0,0,5) = (1,0,5).
    EXPECT_EQ(line->WorldPositions()[0], Vec3(1, 0, 5));
}

TEST(ParticleSystem, CountFollowsRateLifetimeAndGameTime) {
    platform::World world;
    auto* go = world.CreateObject("Fire");
    auto* fire = go->AddComponent<ParticleSystem>();  // plays on enable
    fire->emissionRate = 60;
    fire->startLifetime = 1;
    fire->maxParticles = 1000;
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) world.Step(kRenderComponentsFrame);
    };
    EXPECT_TRUE(fire->isPlaying());
    frames(30);
    EXPECT_EQ(fire->particleCount(), 30);
    // Two seconds have now passed and 120 particles were born, but those older than one second are
    // gone.
    frames(90);
    EXPECT_EQ(fire->particleCount(), 60);  // steady: rate × lifetime

    world.time.timeScale = 0;  // pause: nothing is born or dies
    frames(120);
    EXPECT_EQ(fire->particleCount(), 60);
    world.time.timeScale = 1;

    // Stop ends emission only; living particles run out their lifetime, so half remain after half
    // a second.
    fire->Stop();
    EXPECT_FALSE(fire->isPlaying());
    frames(30);
    EXPECT_NEAR(fire->particleCount(), 30, 1);
    EXPECT_TRUE(fire->IsAlive());
    // One frame more than the remaining half second, so rounding in the summed time cannot leave a
    // last particle alive.
    frames(31);
    EXPECT_EQ(fire->particleCount(), 0);
    EXPECT_FALSE(fire->IsAlive());

    fire->maxParticles = 10;
    fire->Play();
    // Sixty births would be due in this second, but the cap holds the count at 10.
    frames(60);
    EXPECT_EQ(fire->particleCount(), 10);
    go->SetActive(false);  // hiding the effect's object removes it at once
    EXPECT_EQ(fire->particleCount(), 0);
    EXPECT_FALSE(fire->isPlaying());
    go->SetActive(true);
    EXPECT_TRUE(fire->isPlaying());
}

// Emission lasts 0.5 s, or 30 frames at one particle each. After 45 frames (0.75 s) it has
// stopped, yet with a 2 s lifetime the 30 particles are still alive.
TEST(ParticleSystem, AOneOffBurstEndsAfterItsDuration) {
    platform::World world;
    auto* puff = world.CreateObject("Puff")->AddComponent<ParticleSystem>();
    puff->looping = false;
    puff->duration = 0.5f;
    puff->emissionRate = 60;
    puff->startLifetime = 2;
    for (int i = 0; i < 45; ++i) world.Step(kRenderComponentsFrame);
    EXPECT_FALSE(puff->isPlaying());
    EXPECT_EQ(puff->particleCount(), 30);
    EXPECT_TRUE(puff->IsAlive());
}

}  // namespace
