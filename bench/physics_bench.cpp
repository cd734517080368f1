// Ray casts against a furnished room through the physics facility and
// straight through Bullet (the ratio is the facility's overhead), and one
// step of the character mover.
#include <benchmark/benchmark.h>

#include <btBulletCollisionCommon.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <random>
#include <vector>

#include "platform/physics/CharacterController.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/World.h"

namespace {

using platform::Vec3;

// An axis-aligned box: position is its centre and size its full edge lengths, not half extents.
struct Piece {
    Vec3 position, size;
};

// A 12 × 10 room: floor, ceiling, four walls and 34 pieces of furniture.
std::vector<Piece> Room() {
    // The inner faces bound x to ±6, y to 0..3 and z to ±5. The floor, for instance, is centred at
    // y = -0.5 and 1 thick, so its top is at 0.
    std::vector<Piece> pieces{
        {{0, -0.5f, 0}, {12, 1, 10}},      {{0, 3.5f, 0}, {12, 1, 10}},
        {{6.25f, 1.5f, 0}, {0.5f, 3, 10}}, {{-6.25f, 1.5f, 0}, {0.5f, 3, 10}},
        {{0, 1.5f, 5.25f}, {12, 3, 0.5f}}, {{0, 1.5f, -5.25f}, {12, 3, 0.5f}}};
    // The generator is local with a fixed seed, so each call yields the same room. The comparison
    // of hit counts between the facility and Bullet depends on that.
    std::mt19937 rng(7);
    std::uniform_real_distribution<float> x(-5.5f, 5.5f), z(-4.5f, 4.5f), s(0.3f, 1.2f);
    while (pieces.size() < 40) {
        const Vec3 size(s(rng), s(rng) * 1.5f, s(rng));
        // Half the height as the centre's y stands the piece on the floor: one 1.2 tall is centred
        // at 0.6. Pieces are not checked against each other and may overlap.
        pieces.push_back({{x(rng), size.y / 2, z(rng)}, size});
    }
    return pieces;
}

// Origins stay within x ±5, y 0.5..2.5 and z ±4, so inside the walls, though one may fall within a
// piece of furniture. The fixed seed gives every benchmark the same rays.
std::vector<platform::Ray> Rays(int count) {
    std::mt19937 rng(11);
    std::uniform_real_distribution<float> u(-1, 1);
    std::vector<platform::Ray> rays;
    for (int i = 0; i < count; ++i) {
        const Vec3 origin(u(rng) * 5, 1.5f + u(rng), u(rng) * 4);
        // Halving y before normalizing flattens the directions, so more rays cross the room than
        // go straight to the floor or ceiling.
        const Vec3 dir = glm::normalize(Vec3(u(rng), u(rng) * 0.5f, u(rng)) + Vec3(0, 0, 0.01f));
        rays.push_back({origin, dir});
    }
    return rays;
}

constexpr int kRays = 1000;
// Longer than the room's inner diagonal, sqrt(12² + 10² + 3²) ≈ 15.9, so a ray is not cut short
// before it reaches the far side.
constexpr float kLength = 20;

// The room as scene objects with box colliders.
void BuildRoom(platform::World& world) {
    for (const Piece& p : Room()) {
        platform::GameObject* o = world.CreateObject("Piece");
        o->transform().SetPosition(p.position);
        o->AddComponent<platform::BoxCollider>()->size = p.size;
    }
    // The ray benchmarks never step the world, so this call stands between placing the objects and
    // the first cast.
    world.Facility<platform::PhysicsWorld>().SyncTransforms();
}

// The same room straight in a Bullet collision world.
struct BulletRoom {
    // Declaration order matters: the dispatcher takes the config's address, and the world takes
    // those of all three members above it.
    btDefaultCollisionConfiguration config;
    btCollisionDispatcher dispatcher{&config};
    btDbvtBroadphase broadphase;
    btCollisionWorld world{&dispatcher, &broadphase, &config};
    // Bullet keeps raw pointers to shapes and objects, so these vectors own them. Growing a vector
    // moves only the unique_ptrs, and the addresses Bullet holds stay valid.
    std::vector<std::unique_ptr<btBoxShape>> shapes;
    std::vector<std::unique_ptr<btCollisionObject>> objects;

    BulletRoom() {
        for (const Piece& p : Room()) {
            // btBoxShape wants half extents, hence the 0.5: the 12 × 1 × 10 floor becomes 6 × 0.5
            // × 5.
            shapes.push_back(
                std::make_unique<btBoxShape>(btVector3(p.size.x, p.size.y, p.size.z) * 0.5f));
            auto o = std::make_unique<btCollisionObject>();
            o->setCollisionShape(shapes.back().get());
            o->setWorldTransform(btTransform(btQuaternion::getIdentity(),
                                             btVector3(p.position.x, p.position.y, p.position.z)));
            world.addCollisionObject(o.get());
            objects.push_back(std::move(o));
        }
        world.updateAabbs();
    }
    ~BulletRoom() {
        // The objects vector is destroyed before the world, being declared after it, so the
        // objects must be detached first or the world's own destructor would reach freed ones.
        for (auto& o : objects) world.removeCollisionObject(o.get());
    }
    int Cast(const std::vector<platform::Ray>& rays) {
        int hits = 0;
        for (const platform::Ray& r : rays) {
            const btVector3 from(r.origin.x, r.origin.y, r.origin.z);
            const Vec3 end = r.GetPoint(kLength);
            // A fresh callback for each ray, because it keeps the closest hit so far and would
            // carry it into the next cast. A ray adds at most 1 to the count.
            btCollisionWorld::ClosestRayResultCallback cb(from, btVector3(end.x, end.y, end.z));
            world.rayTest(from, cb.m_rayToWorld, cb);
            hits += cb.hasHit();
        }
        return hits;
    }
};

// Counts the rays that hit, with the same length as BulletRoom::Cast and no layer filtered out, so
// the two totals are comparable. The contents of hit are not used.
int CastFacility(platform::PhysicsWorld& physics, const std::vector<platform::Ray>& rays) {
    int hits = 0;
    platform::RaycastHit hit;
    for (const platform::Ray& r : rays)
        hits += physics.Raycast(r, kLength, platform::LayerMask::Everything(), hit);
    return hits;
}

void BM_Raycast1000_Facility(benchmark::State& state) {
    platform::World world;
    BuildRoom(world);
    auto& physics = world.Facility<platform::PhysicsWorld>();
    const auto rays = Rays(kRays);
    for (auto _ : state) benchmark::DoNotOptimize(CastFacility(physics, rays));
    // One iteration casts the whole batch, so the reported rate is in rays, not batches.
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast1000_Facility)->Unit(benchmark::kMicrosecond);

void BM_Raycast1000_Bullet(benchmark::State& state) {
    BulletRoom room;
    const auto rays = Rays(kRays);
    // The hit count goes to DoNotOptimize so that the compiler cannot drop the casts as unused
    // work.
    for (auto _ : state) benchmark::DoNotOptimize(room.Cast(rays));
    state.SetItemsProcessed(state.iterations() * kRays);
}
BENCHMARK(BM_Raycast1000_Bullet)->Unit(benchmark::kMicrosecond);

// Both in one loop, so the ratio is measured under the same conditions.
void BM_Raycast1000_Ratio(benchmark::State& state) {
    platform::World world;
    BuildRoom(world);
    auto& physics = world.Facility<platform::PhysicsWorld>();
    BulletRoom room;
    const auto rays = Rays(kRays);
    double facility = 0, direct = 0;
    int mismatch = 0;
    // The clock readings split each iteration into a facility part and a Bullet part, while the
    // benchmark's own time covers both.
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        const int a = CastFacility(physics, rays);
        const auto t1 = std::chrono::steady_clock::now();
        const int b = room.Cast(rays);
        const auto t2 = std::chrono::steady_clock::now();
        facility += std::chrono::duration<double>(t1 - t0).count();
        direct += std::chrono::duration<double>(t2 - t1).count();
        // Adds 1 for an iteration whose totals differ, whatever the size of the difference. Which
        // piece each ray hit is not compared.
        mismatch += a != b;
    }
    // A ratio of summed times, not a mean of ratios: 3 ms against 2 ms in total gives 1.5.
    state.counters["facility_over_bullet"] = direct > 0 ? facility / direct : 0;
    state.counters["hit_count_mismatches"] = mismatch;  // 0: both saw the same number of hits
}
BENCHMARK(BM_Raycast1000_Ratio)->Unit(benchmark::kMillisecond);

// One frame of the player's moves (walk, then gravity) in the room, with
// the capsule sliding along the furniture.
void BM_MoverStep(benchmark::State& state) {
    platform::World world;
    BuildRoom(world);
    platform::GameObject* player = world.CreateObject("Player");
    player->transform().SetPosition({0, 1.1f, 0});
    auto* cc = player->AddComponent<platform::CharacterController>();
    cc->radius = 0.3f;
    cc->height = 1.8f;
    world.Step(0.02f);
    float angle = 0;
    for (auto _ : state) {
        // Turning 0.05 rad per 0.1 of travel traces a circle of radius about 2 where nothing
        // blocks it, closing after some 126 iterations. The mover thus keeps meeting different
        // furniture instead of pushing at one spot.
        angle += 0.05f;
        cc->Move({std::cos(angle) * 0.1f, 0, std::sin(angle) * 0.1f});
        cc->Move({0, -0.04f, 0});
    }
    // One item is a whole frame, that is both Move calls together.
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_MoverStep)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// A frame of a house-sized scene at rest: 300 static colliders and ten
// resting bodies, so the cost is the per-frame sync and the step.
void BM_FrameOfAHouseAtRest(benchmark::State& state) {
    platform::World world;
    for (int i = 0; i < 300; ++i) {
        platform::GameObject* o = world.CreateObject("Static");
        // A grid of 20 columns, 5 rows and 3 layers: i = 137 gives x = 17 * 2 = 34, y = 1 and z =
        // (6 % 5) * 2 = 2. At this spacing the boxes do not touch.
        o->transform().SetPosition({static_cast<float>(i % 20) * 2, static_cast<float>(i / 100),
                                    static_cast<float>((i / 20) % 5) * 2});
        o->AddComponent<platform::BoxCollider>()->size = {1.5f, 0.5f, 1.5f};
    }
    platform::GameObject* floor = world.CreateObject("Floor");
    floor->transform().SetPosition({20, -1, 5});
    floor->AddComponent<platform::BoxCollider>()->size = {60, 1, 30};
    for (int i = 0; i < 10; ++i) {
        platform::GameObject* o = world.CreateObject("Toy");
        // The floor's top is at -1 + 0.5 = -0.5, so a sphere of radius 0.25 centred at -0.25
        // starts just touching it. z = 12 is clear of the boxes, which end at 8.75.
        o->transform().SetPosition({static_cast<float>(i) * 4 + 1, -0.25f, 12});
        o->AddComponent<platform::SphereCollider>()->radius = 0.25f;
        o->AddComponent<platform::Rigidbody>();
    }
    world.Facility<platform::PhysicsWorld>();
    // Two seconds of game time pass untimed, so that the first contacts and any settling stay out
    // of the measurement.
    for (int i = 0; i < 100; ++i) world.Step(1.0f / 50);
    for (auto _ : state) world.Step(1.0f / 50);
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_FrameOfAHouseAtRest)->Unit(benchmark::kMicrosecond);

}  // namespace
