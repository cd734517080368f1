/*
 * Writes small binary glTF models, loads them and checks the result, from nodes and meshes to
 * skinned vertices and error texts. SkinnedBox builds the model that the loading and animation
 * tests share, and several failure cases damage a copy of its JSON before Bytes() turns it into a
 * file. ModelFiles loads such bytes directly from a temporary folder; the animation tests also
 * write a controller and a scene, then step a World. Expected values are in the engine's mirrored
 * space, so X changes sign and turns about Z run the other way from the numbers in SkinnedBox.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include <glm/gtx/quaternion.hpp>

#include "platform/animation/AnimationSystem.h"
#include "platform/animation/Animator.h"
#include "platform/app/Log.h"
#include "platform/render/ModelInstance.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Skinning.h"
#include "platform/scene/World.h"
#include "support/GlbWriter.h"
#include "support/TempFiles.h"

using namespace platform;
using namespace platform::render;
using nlohmann::json;

namespace {

void ModelExpectNear(const Vec3& got, const Vec3& want, float eps = 1e-4f) {
    EXPECT_NEAR(got.x, want.x, eps);
    EXPECT_NEAR(got.y, want.y, eps);
    EXPECT_NEAR(got.z, want.z, eps);
}

// A box column two units tall on two joints: the bottom corners follow
// "Root" at the origin, the top ones "Tip" one unit up. A second primitive
// (a quad with its own, textured material) makes a second sub-mesh. Clip
// "bend" turns Tip a quarter about Z (linear) and jumps Root 2 along X (step).
testsupport::GlbWriter SkinnedBox() {
    // Floats and Ushorts store their data in the writer and return the accessor index that the
    // JSON then refers to.
    testsupport::GlbWriter w;
    std::vector<float> pos, nor, uv;
    std::vector<std::uint16_t> joints;
    std::vector<float> weights;
    for (int i = 0; i < 8; ++i) {
        // Corner 7 has all three bits set and is (0.5, 2, 0.5); corner 0 is (-0.5, 0, -0.5). The
        // tests follow these two by number.
        const float x = i & 1 ? 0.5f : -0.5f, y = i & 2 ? 2.0f : 0.0f, z = i & 4 ? 0.5f : -0.5f;
        pos.insert(pos.end(), {x, y, z});
        // Every normal points up, whatever the face, so the effect of the bend on a normal is easy
        // to predict.
        nor.insert(nor.end(), {0, 1, 0});
        uv.insert(uv.end(), {x + 0.5f, y / 2});
        // Each corner gives its full weight to one joint, so a skinned position comes from a
        // single matrix and can be worked out by hand.
        joints.insert(joints.end(), {std::uint16_t(y > 0 ? 1 : 0), 0, 0, 0});
        weights.insert(weights.end(), {1, 0, 0, 0});
    }
    // Bit 0 of a corner's number is x, bit 1 y, bit 2 z; the first triangle is
    // in the bottom, wound to face down (right-handed).
    const std::vector<std::uint16_t> box = {0, 1, 5, 0, 5, 4, 2, 7, 3, 2, 6, 7, 0, 3, 1, 0, 2, 3,
                                            4, 5, 7, 4, 7, 6, 0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5};
    json prim0 = {{"attributes",
                   {{"POSITION", w.Floats(pos, "VEC3")}, {"NORMAL", w.Floats(nor, "VEC3")},
                    {"TEXCOORD_0", w.Floats(uv, "VEC2")}, {"JOINTS_0", w.Ushorts(joints, "VEC4")},
                    {"WEIGHTS_0", w.Floats(weights, "VEC4")}}},
                  {"indices", w.Ushorts(box, "SCALAR")},
                  {"material", 0}};
    // This part has positions but no normals, texture coordinates or joints, so the loader has to
    // merge it with a part that has more attributes.
    json prim1 = {{"attributes", {{"POSITION", w.Floats({0, 0, 1, 1, 0, 1, 1, 1, 1, 0, 1, 1}, "VEC3")}}},
                  {"indices", w.Ushorts({0, 1, 2, 0, 2, 3}, "SCALAR")},
                  {"material", 1}};
    w.gltf["meshes"] = {{{"name", "Box"}, {"primitives", {prim0, prim1}}}};
    w.gltf["materials"] = {
        {{"name", "Red"}, {"pbrMetallicRoughness", {{"baseColorFactor", {1, 0, 0, 1}}}}},
        {{"name", "Label"}, {"pbrMetallicRoughness", {{"baseColorTexture", {{"index", 0}}}}}}};
    w.gltf["textures"] = {{{"source", 0}}};
    w.gltf["images"] = {{{"uri", "label.png"}}};  // a texture file beside the model, never decoded here
    // Children are given by index into this list. BoxMesh stands beside the joints, not under
    // them, and is tied to them through its skin.
    w.gltf["nodes"] = {{{"name", "Root"}, {"children", {1}}},
                       {{"name", "Tip"}, {"translation", {0, 1, 0}}},
                       {{"name", "BoxMesh"}, {"mesh", 0}, {"skin", 0}}};
    // Matrices are written column by column, so the translation is in the last four numbers. The
    // second one moves by -1 in Y, which undoes Tip's rest position one unit up.
    const std::vector<float> ibm = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1,
                                    1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, -1, 0, 1};
    w.gltf["skins"] = {{{"joints", {0, 1}}, {"inverseBindMatrices", w.Floats(ibm, "MAT4")}}};
    // Both the sine and the cosine of 45 degrees. In glTF's x, y, z, w order, (0, 0, s, s) is a
    // quarter turn about Z.
    const float s = std::sqrt(0.5f);
    // Keys at 0 and 1 second, shared by the samplers of both clips.
    const int times = w.Floats({0, 1}, "SCALAR");
    w.gltf["animations"] = {
        {{"name", "bend"},
         {"samplers",
          {{{"input", times}, {"output", w.Floats({0, 0, 0, 1, 0, 0, s, s}, "VEC4")}},
           {{"input", times}, {"output", w.Floats({0, 0, 0, 2, 0, 0}, "VEC3")}, {"interpolation", "STEP"}}}},
         {"channels",
          {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}},
           {{"sampler", 1}, {"target", {{"node", 0}, {"path", "translation"}}}}}}}};
    // Clip "hold" keeps Tip a quarter turn round, for cross-fades.
    w.gltf["animations"].push_back(
        {{"name", "hold"},
         {"samplers", {{{"input", times}, {"output", w.Floats({0, 0, s, s, 0, 0, s, s}, "VEC4")}}}},
         {"channels", {{{"sampler", 0}, {"target", {{"node", 1}, {"path", "rotation"}}}}}}});
    // Tip is not listed because it is reached through Root; nodes 0 and 2 become the model's
    // roots.
    w.gltf["scenes"] = {{{"nodes", {0, 2}}}};
    w.gltf["scene"] = 0;
    return w;
}

struct ModelFiles {
    // Declared before the assets, so the folder exists when they are pointed at it and is removed
    // after they are gone.
    testsupport::TempFolder folder;
    RenderAssets assets;
    ModelFiles() { assets.assetsDir = folder.path(); }
    // Writes the bytes to the given path below the folder and loads them by that same relative
    // path. On failure the pointer is empty and the reason is in error.
    ModelPtr Load(const std::string& rel, const std::string& bytes, std::string& error) {
        folder.Write(rel, bytes);
        return assets.LoadModel(rel, error);
    }
};

TEST(ModelLoader, SkinnedBoxComesInMirroredIntoTheEnginesSpace) {
    ModelFiles files;
    std::string error;
    ModelPtr model = files.Load("models/box.glb", SkinnedBox().Bytes(), error);
    ASSERT_TRUE(model) << error;

    ASSERT_EQ(model->nodes.size(), 3u);
    EXPECT_EQ(model->nodes[1].name, "Tip");
    EXPECT_EQ(model->nodes[1].parent, 0);
    EXPECT_EQ(model->roots, (std::vector<int>{0, 2}));
    ModelExpectNear(model->nodes[1].rest.translation, {0, 1, 0});

    ASSERT_EQ(model->meshes.size(), 1u);
    const Mesh& mesh = *model->meshes[0].mesh;
    // Eight box corners and four quad corners: the two glTF primitives become one mesh with a
    // sub-mesh each.
    EXPECT_EQ(mesh.vertexCount(), 12);
    EXPECT_EQ(mesh.subMeshCount(), 2);
    ASSERT_TRUE(mesh.skinned());
    EXPECT_EQ(mesh.boneIndices()[7], glm::ivec4(1, 0, 0, 0));
    // glTF's +X is the model's left; ours is its right.
    ModelExpectNear(mesh.vertices()[7], {-0.5f, 2, 0.5f});
    EXPECT_EQ(mesh.GetUVs2(0)[7], Vec2(1, 1));
    // Mirroring turns the winding round, so faces still point out: the
    // box's first triangle lies in its bottom (y = 0), facing down.
    const auto& tris = mesh.GetTriangles(0);
    const Vec3 a = mesh.vertices()[tris[0]], b = mesh.vertices()[tris[1]], c = mesh.vertices()[tris[2]];
    EXPECT_LT(glm::cross(b - a, c - a).y, 0);
    ASSERT_EQ(mesh.bindposes.size(), 2u);
    // glm matrices are indexed by column, so [3] is the translation.
    ModelExpectNear(Vec3(mesh.bindposes[1][3]), {0, -1, 0});

    ASSERT_EQ(model->meshes[0].materials.size(), 2u);
    EXPECT_EQ(model->meshes[0].materials[0]->color(), (Color{1, 0, 0, 1}));
    // The file names the image relative to the model; the material holds it relative to the assets
    // folder, hence the added "models/".
    EXPECT_EQ(model->meshes[0].materials[1]->mainTexture(), "models/label.png");
    ASSERT_EQ(model->skins.size(), 1u);
    EXPECT_EQ(model->skins[0].joints, (std::vector<int>{0, 1}));

    // Read once: the second load is the same asset.
    EXPECT_EQ(files.assets.LoadModel("models/box.glb", error), model);
}

TEST(ModelLoader, ClipsSampleAtAndBetweenKeys) {
    ModelFiles files;
    std::string error;
    ModelPtr model = files.Load("models/box.glb", SkinnedBox().Bytes(), error);
    ASSERT_TRUE(model) << error;
    const animation::AnimationClip* clip = model->FindClip("bend");
    ASSERT_TRUE(clip);
    EXPECT_FLOAT_EQ(clip->length, 1);
    struct Case {
        float time;
        float tipDegreesAboutZ;  // in our (mirrored) space the turn runs the other way
        float rootX;             // the step channel holds each key until the next
    };
    // Halfway through, the turn is at half its angle while the stepped move has not happened yet.
    // Time 3 is beyond the clip's length of 1 and holds the last key.
    for (const Case& c : {Case{0, 0, 0}, Case{0.5f, -45, 0}, Case{1, -90, -2}, Case{3, -90, -2}}) {
        SCOPED_TRACE(c.time);
        animation::Pose pose;
        // Sampling writes just the nodes that the clip has channels for, so the pose has to start
        // from the rest pose to be complete.
        pose.Reset(model->RestPose());
        clip->Sample(c.time, pose);
        const Quat want = glm::angleAxis(glm::radians(c.tipDegreesAboutZ), Vec3(0, 0, 1));
        // A quaternion and its negative are the same rotation, so the sign of the dot product is
        // ignored.
        EXPECT_NEAR(std::abs(glm::dot(pose.nodes[1].rotation, want)), 1, 1e-5f);
        EXPECT_NEAR(pose.nodes[0].translation.x, c.rootX, 1e-5f);
        // BoxMesh has no channel in this clip and must stay unmarked.
        EXPECT_TRUE(pose.touched[0] && pose.touched[1] && !pose.touched[2]);
    }
}

TEST(ModelLoader, AnimatedInstanceSkinsAKnownVertexOnTheCpu) {
    testsupport::TempFolder folder;
    folder.Write("models/box.glb", SkinnedBox().Bytes());
    folder.Write("animations/box.json", R"({"layers": [{"name": "Base", "states": [
        {"name": "bent", "clip": "bend", "duration": 1}]}]})");
    // The Animator is on the parent and the model on its child, so the clip has to find its nodes
    // further down the hierarchy.
    folder.Write("scenes/box.json", R"({"name": "Box", "objects": [{"name": "Thing", "components": [
        {"type": "Animator", "controller": "animations/box.json"}],
        "children": [{"name": "Model", "components": [{"type": "ModelInstance", "model": "models/box.glb"}]}]}]})");
    WorldConfig config;
    config.assetsDir = folder.path();
    World world{config};
    ASSERT_TRUE(world.LoadSceneFile(folder.path() / "scenes/box.json"));
    // Sixty steps of 0.02 make 1.2 seconds, which is past the end of the one-second clip, so the
    // pose rests on the last key.
    for (int i = 0; i < 60; ++i) world.Step(0.02f);

    auto* skinned = world.Find("Thing")->GetComponentInChildren<SkinnedMeshRenderer>();
    ASSERT_TRUE(skinned);
    // The bones follow the order of the skin's joints, so index 1 is the one that the top corners
    // are weighted to.
    ASSERT_EQ(skinned->bones.size(), 2u);
    EXPECT_EQ(skinned->bones[1]->gameObject().name, "Tip");
    std::vector<Vec3> positions, normals;
    // In mirrored space the turn is -90 degrees, which takes (x, y) to (y, -x). The corner's
    // offset from Tip, (-0.5, 1), becomes (1, 0.5), which puts it at (1, 1.5) before the shift.
    SkinVertices(*skinned->sharedMesh, JointMatrices(*skinned), positions, &normals);
    // The top corner (-0.5, 2, 0.5) swings a quarter turn about Tip (0, 1, 0);
    // the step moved Root, and with it both joints, 2 along -X.
    ModelExpectNear(positions[7], {1 - 2.0f, 1.5f, 0.5f});
    ModelExpectNear(positions[0], {0.5f - 2.0f, 0, -0.5f});  // bottom corners only follow Root
    // A normal takes the rotation but not the shift: (0, 1, 0) becomes (1, 0, 0).
    ModelExpectNear(normals[7], {1, 0, 0});
}

TEST(ModelLoader, TransitionsCrossFadeThePosesOverTheirDuration) {
    testsupport::TempFolder folder;
    folder.Write("models/box.glb", SkinnedBox().Bytes());
    // State "still" has no clip and so shows the rest pose. "held" plays a clip whose two keys are
    // equal, so the angle measured below depends on the blend alone and not on the clip's time.
    folder.Write("animations/box.json", R"({"parameters": [{"name": "go", "type": "trigger"}],
        "layers": [{"name": "Base", "states": [{"name": "still", "loop": true}, {"name": "held", "clip": "hold"}],
        "transitions": [{"from": "still", "to": "held", "conditions": [{"param": "go"}], "duration": 0.4}]}]})");
    folder.Write("scenes/box.json", R"({"name": "Box", "objects": [{"name": "Thing", "components": [
        {"type": "Animator", "controller": "animations/box.json"},
        {"type": "ModelInstance", "model": "models/box.glb"}]}]})");
    WorldConfig config;
    config.assetsDir = folder.path();
    World world{config};
    ASSERT_TRUE(world.LoadSceneFile(folder.path() / "scenes/box.json"));
    // A step before the trigger lets the animator settle in "still" and gives the starting angle
    // of 0.
    world.Step(0.05f);
    auto* animator = world.Find("Thing")->GetComponent<animation::Animator>();
    Transform* tip = world.Find("Thing")->GetComponent<ModelInstance>()->FindNode("Tip");
    ASSERT_TRUE(tip);
    // This is the size of the turn without its direction, so the mirrored quarter turn reads as 90
    // and not -90.
    auto angle = [&] { return glm::degrees(glm::angle(tip->localRotation())); };
    EXPECT_NEAR(angle(), 0, 1e-3f);
    animator->SetTrigger("go");
    world.Step(0.05f);  // the fade starts: still all "still"
    // A quarter turn, slerped linearly in time: 22.5 degrees a tenth of a second.
    for (int frame = 1; frame <= 10; ++frame) {
        world.Step(0.05f);
        SCOPED_TRACE(frame);
        // Frame 2 is 0.1 s into the 0.4 s fade and expects 22.5 degrees. Frame 8 reaches 90, and
        // min keeps the expected value there for the last two frames.
        EXPECT_NEAR(angle(), 90 * std::min(frame * 0.05f / 0.4f, 1.0f), 0.05f);
    }
    EXPECT_EQ(animator->GetCurrentAnimatorStateInfo(0).name, "held");
}

TEST(ModelLoader, BrokenFilesGiveOneClearErrorAndNoModel) {
    struct Case {
        const char* name;
        std::string path;
        std::string bytes;
        // Fragments that must all occur in the error text, so wording around them may change
        // freely.
        std::vector<std::string> mentions;
    };
    testsupport::GlbWriter missingBuffer = SkinnedBox();
    // Replaces the embedded data with a reference to a separate file that is not written.
    missingBuffer.gltf["buffers"] = {{{"uri", "gone.bin"}, {"byteLength", 64}}};
    testsupport::GlbWriter badAccessor = SkinnedBox();
    // Claims far more elements than the stored data holds.
    badAccessor.gltf["accessors"][0]["count"] = 1000;
    testsupport::GlbWriter badJoint = SkinnedBox();
    // The vertices still refer to joint 1, but the skin now has a single joint. The bind matrices
    // are removed next, because two of them for one joint would be a second mismatch beside the
    // one under test.
    badJoint.gltf["skins"][0]["joints"] = {0};
    badJoint.gltf["skins"][0].erase("inverseBindMatrices");
    testsupport::GlbWriter escapingTexture = SkinnedBox();
    escapingTexture.gltf["images"] = {{{"uri", "../../outside.png"}}};
    testsupport::GlbWriter loop = SkinnedBox();
    // Root already has Tip as a child, so this closes a loop between the two.
    loop.gltf["nodes"][1]["children"] = {0};
    const std::vector<Case> cases = {
        {"MissingBuffer", "models/a.glb", missingBuffer.Bytes(), {"models/a.glb", "gone.bin"}},
        {"BadAccessor", "models/b.glb", badAccessor.Bytes(), {"models/b.glb", "accessors[0]", "run past the end"}},
        {"JointNotInSkin", "models/c.glb", badJoint.Bytes(), {"meshes[0]", "joint 1", "has 1"}},
        {"ParentLoop", "models/d.glb", loop.Bytes(), {"models/d.glb", "its own ancestor"}},
        {"TextureOutsideAssets", "models/f.glb", escapingTexture.Bytes(),
         {"models/f.glb", "materials[1]", "../../outside.png", "not inside the assets folder"}},
        {"NotGltf", "models/e.glb", "hello, not a model", {"models/e.glb", "not a readable glTF file"}},
        {"OutsideAssets", "../escape.glb", SkinnedBox().Bytes(), {"../escape.glb", "inside the assets folder"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder and new assets for each case, so no file or loaded model carries over from
        // the one before.
        ModelFiles files;
        std::string error;
        EXPECT_FALSE(files.Load(c.path, c.bytes, error));
        for (const std::string& m : c.mentions) EXPECT_NE(error.find(m), std::string::npos) << error;
    }
    ModelFiles files;
    std::string error;
    // Nothing was written to this folder, so the load fails on the missing file itself.
    EXPECT_FALSE(files.assets.LoadModel("models/none.glb", error));
    EXPECT_NE(error.find("no such file"), std::string::npos) << error;
}

TEST(ModelLoader, SceneNamingAMissingModelFailsNamingObjectAndFile) {
    testsupport::TempFolder folder;
    folder.Write("scenes/broken.json", R"({"name": "Broken", "objects": [{"name": "Baby", "components": [
        {"type": "ModelInstance", "model": "models/nowhere.glb"}]}]})");
    WorldConfig config;
    config.assetsDir = folder.path();
    World world{config};
    // Started after the world is built, so it holds just what the scene load reports.
    // LoadSceneFile returns only a bool; the component field, the object and the file are named in
    // the log.
    log::LogCapture logs;
    EXPECT_FALSE(world.LoadSceneFile(folder.path() / "scenes/broken.json"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "ModelInstance.model"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "'Baby'"));
    EXPECT_TRUE(logs.Contains(log::Level::Error, "nowhere.glb"));
}

}  // namespace
