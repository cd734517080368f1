// Still things merged into one mesh per neighbourhood and look: a member
// that moves, is switched off, destroyed or recoloured leaves its batch at
// once and is drawn on its own where it now is; the batch is merged again
// without it, and takes it back once it has stood still again. No GL: the
// merging is plain data.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <glm/gtc/matrix_transform.hpp>

#include "frontend/sdl/StaticBatches.h"

namespace frontend::sdl {
namespace {

using platform::Mat4;
using platform::Vec3;

// A closed unit cube wound (b - a) x (c - a) outwards, as the engine's meshes are.
void FillBatchCube(std::vector<MeshVertex>& v, std::vector<std::vector<std::uint32_t>>& subs) {
    for (int i = 0; i < 8; ++i) {
        MeshVertex m;
        m.position = Vec3(i & 1 ? 0.5f : -0.5f, i & 2 ? 0.5f : -0.5f, i & 4 ? 0.5f : -0.5f);
        m.normal = glm::normalize(m.position);
        m.color = {1, 1, 1, 1};
        v.push_back(m);
    }
    std::vector<std::uint32_t> t;
    auto quad = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c, std::uint32_t d) {
        // The face's outward normal decides the order; fixed up below.
        t.insert(t.end(), {a, b, c, a, c, d});
    };
    quad(0, 2, 3, 1);  // -z
    quad(4, 5, 7, 6);  // +z
    quad(0, 1, 5, 4);  // -y
    quad(2, 6, 7, 3);  // +y
    quad(0, 4, 6, 2);  // -x
    quad(1, 3, 7, 5);  // +x
    // Wind every triangle outwards (away from the centre).
    for (std::size_t i = 0; i < t.size(); i += 3) {
        const Vec3 a = v[t[i]].position, b = v[t[i + 1]].position, c = v[t[i + 2]].position;
        if (glm::dot(glm::cross(b - a, c - a), a + b + c) < 0) std::swap(t[i + 1], t[i + 2]);
    }
    subs.push_back(t);
}

struct BatchThing {
    std::shared_ptr<int> mesh = std::make_shared<int>(0);
    int renderer = 0;  // its address stands for the renderer
    std::uint64_t stamp = 1;
    Mat4 model{1};
    DrawMaterial material;
    bool movable = false;
    bool visible = true;

    MeshItem Item() const {
        MeshItem item;
        item.meshKey = mesh.get();
        item.meshOwner = mesh;
        item.meshVersion = 1;
        item.fill = FillBatchCube;
        item.model = model;
        item.boundsCenter = Vec3(0);
        item.boundsExtents = Vec3(0.5f);
        item.boundsRadius = 0.87f;
        item.materials = {material};
        item.renderer = &renderer;
        item.poseStamp = stamp;
        item.movable = movable;
        return item;
    }
};

class BatchScene {
public:
    explicit BatchScene(int count) : things(std::size_t(count)) {
        for (int i = 0; i < count; ++i) things[std::size_t(i)].model = glm::translate(Mat4(1), Vec3(0.5f + 2.0f * float(i), 0.5f, 0.5f));
    }
    std::vector<BatchThing> things;
    std::vector<LocalLight> lamps;
    StaticBatches batches;
    DrawList list;
    std::uint64_t frame = 0;

    // Frames of the renderer: the list as it would be collected, then sorted.
    void Run(std::uint64_t frames) {
        for (std::uint64_t f = 0; f < frames; ++f) {
            list = {};
            list.localLights = lamps;
            for (const BatchThing& t : things)
                if (t.visible && t.mesh) list.meshes.push_back(t.Item());
            batches.Update(list, ++frame, 1);
        }
    }
    int Index(const BatchThing& t) const {
        for (std::size_t i = 0; i < list.meshes.size(); ++i)
            if (list.meshes[i].renderer == &t.renderer) return int(i);
        return -1;
    }
    // Whether any batch holds a vertex of a cube standing at `centre` (turned or not).
    bool BatchCovers(const Vec3& centre) const {
        for (const StaticBatch* b : batches.live())
            for (const MeshVertex& v : b->vertices)
                if (glm::all(glm::lessThanEqual(glm::abs(v.position - centre), Vec3(0.75f)))) return true;
        return false;
    }
};

Vec3 BatchWhere(const BatchThing& t) { return Vec3(t.model[3]); }

TEST(StaticBatches, StillThingsShareOneWorldSpaceMeshWoundOutwards) {
    BatchScene s(3);
    // One of them mirrored and turned: its triangles must still face out in the world.
    s.things[2].model = glm::scale(glm::rotate(s.things[2].model, 0.7f, Vec3(0, 1, 0)), Vec3(-1, 1, 1));
    s.things[1].material.color = {0.5f, 0.25f, 1, 1};
    s.things[1].material.tiling = {2, 3};
    s.Run(StaticBatches::kStillFrames - 1);
    EXPECT_TRUE(s.batches.live().empty()) << "nothing is merged before it has stood still";
    s.Run(1);
    ASSERT_EQ(s.batches.live().size(), 1u);
    const StaticBatch& b = *s.batches.live()[0];
    EXPECT_EQ(b.members, 3);
    for (std::size_t i = 0; i < 3; ++i) EXPECT_TRUE(s.batches.AllBatched(i));
    EXPECT_EQ(b.vertices.size(), 24u);
    EXPECT_EQ(b.indices.size(), 3u * 36u);
    EXPECT_EQ(b.closed, 1);
    for (std::size_t m = 0; m < 3; ++m) {
        const std::vector<std::uint32_t> one(b.indices.begin() + std::ptrdiff_t(36 * m),
                                             b.indices.begin() + std::ptrdiff_t(36 * (m + 1)));
        EXPECT_EQ(ClosedOrientation(b.vertices, one), 1) << "member " << m << " faces inwards";
    }
    for (const BatchThing& t : s.things) EXPECT_TRUE(s.BatchCovers(BatchWhere(t)));
    // The second cube's colour (linear) and tiling are baked into its vertices.
    const MeshVertex& second = b.vertices[8];
    EXPECT_NEAR(second.color.x, std::pow(0.5f, 2.2f), 1e-5f);
    EXPECT_EQ(b.item.materials.at(0).color, platform::Vec4(1));
    EXPECT_EQ(b.item.materials.at(0).tiling, platform::Vec2(1));
    EXPECT_NEAR(b.boxMin.x, 0.0f, 1e-5f);
}

struct BatchChange {
    const char* name;
    std::function<void(BatchThing&)> apply;
    bool comesBack;  // takes its place in the batch again once still
};

TEST(StaticBatches, AMemberThatChangesLeavesAtOnceAndIsDrawnWhereItIs) {
    const BatchChange changes[] = {
        {"moved", [](BatchThing& t) { t.model = glm::translate(Mat4(1), Vec3(2.5f, 0.5f, 3.5f)); ++t.stamp; }, true},
        {"turned over", [](BatchThing& t) { t.model = glm::rotate(t.model, 1.0f, Vec3(1, 0, 0)); ++t.stamp; }, true},
        {"recoloured", [](BatchThing& t) { t.material.color = {1, 0, 0, 1}; }, true},
        {"switched off", [](BatchThing& t) { t.visible = false; }, false},
        {"destroyed", [](BatchThing& t) { t.mesh.reset(); }, false},
    };
    for (const BatchChange& change : changes) {
        SCOPED_TRACE(change.name);
        BatchScene s(3);
        s.Run(StaticBatches::kStillFrames);
        ASSERT_EQ(s.batches.live().size(), 1u);
        const std::uint64_t merges = s.batches.merges();
        BatchThing& member = s.things[1];
        const Vec3 before = BatchWhere(member);
        change.apply(member);
        s.Run(1);
        // Merged again at once, without the member's old geometry.
        EXPECT_EQ(s.batches.merges(), merges + 1);
        EXPECT_FALSE(s.BatchCovers(before));
        ASSERT_EQ(s.batches.live().size(), 1u);
        EXPECT_EQ(s.batches.live()[0]->members, 2);
        for (const BatchThing* other : {&s.things[0], &s.things[2]}) EXPECT_TRUE(s.BatchCovers(BatchWhere(*other)));
        const int index = s.Index(member);
        if (index >= 0) {
            // On its own, with its own pose and material.
            EXPECT_FALSE(s.batches.Batched(std::size_t(index), 0));
            EXPECT_EQ(s.list.meshes[std::size_t(index)].model, member.model);
            EXPECT_FALSE(s.BatchCovers(BatchWhere(member)));
        }
        s.Run(StaticBatches::kStillFrames);
        if (!change.comesBack) {
            EXPECT_EQ(s.batches.live()[0]->members, 2);
            continue;
        }
        ASSERT_GE(s.Index(member), 0);
        EXPECT_TRUE(s.batches.AllBatched(std::size_t(s.Index(member))));
        EXPECT_TRUE(s.BatchCovers(BatchWhere(member)));
    }
}

TEST(StaticBatches, KeepsApartWhatMustNotDrawAsOne) {
    struct BatchCase {
        const char* name;
        std::function<void(BatchScene&)> apply;
        int alone;  // things left to draw on their own, of three
    };
    const BatchCase cases[] = {
        {"on a body (the player may pick it up)", [](BatchScene& s) { s.things[0].movable = true; }, 1},
        {"see-through", [](BatchScene& s) { s.things[0].material.color.a = 0.5f; }, 1},
        {"an outline pass", [](BatchScene& s) { s.things[0].material.pass = DrawMaterial::Pass::OutlineFill; }, 1},
        {"as large as a floor", [](BatchScene& s) { s.things[0].model = glm::scale(s.things[0].model, Vec3(8)); }, 1},
        {"another neighbourhood",
         [](BatchScene& s) { s.things[0].model = glm::translate(Mat4(1), Vec3(StaticBatches::kCell * 3, 0.5f, 0.5f)); }, 1},
        {"another texture", [](BatchScene& s) { s.things[0].material.texture = 7; }, 1},
        // A lamp that reaches only the first: lit by it, the others by none.
        {"another lamp", [](BatchScene& s) {
             LocalLight lamp;
             lamp.id = &s;
             lamp.position = Vec3(-1, 0.5f, 0.5f);
             lamp.range = 1.2f;
             s.lamps.push_back(lamp);
         }, 1},
        {"a torch, picked per frame", [](BatchScene& s) {
             LocalLight torch;
             torch.id = &s;
             torch.position = Vec3(-1, 0.5f, 0.5f);
             torch.range = 1.2f;
             torch.cosOuter = 0.8f;
             s.lamps.push_back(torch);
         }, 0},
    };
    for (const BatchCase& c : cases) {
        SCOPED_TRACE(c.name);
        BatchScene s(3);
        c.apply(s);
        s.Run(StaticBatches::kStillFrames);
        int alone = 0;
        for (std::size_t i = 0; i < s.list.meshes.size(); ++i) alone += !s.batches.AllBatched(i);
        EXPECT_EQ(alone, c.alone);
        EXPECT_TRUE(s.batches.Still(0));
    }
}

}  // namespace
}  // namespace frontend::sdl
#endif  // NL_HAVE_SDL
