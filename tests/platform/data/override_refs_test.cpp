// A prefab instance's override of a field that holds references replaces the
// prefab's own value: the references the prefab wrote there must not be
// resolved into the list the override threw away (a write into freed memory).
#include <gtest/gtest.h>

#include "platform/scene/World.h"
#include "support/Recorder.h"
#include "support/TempFiles.h"

namespace {

using testsupport::Recorder;

TEST(SceneLoaderOverrides, AListOfReferencesIsReplacedWhole) {
    testsupport::TempFolder assets;
    assets.Write("prefabs/shelf.json", R"({"root": {"name": "Shelf",
        "components": [{"type": "Recorder", "markers": [{"ref": "a"}, {"ref": "b"}, {"ref": "c"}],
                        "other": {"ref": "a"}}],
        "children": [{"id": "a", "name": "A"}, {"id": "b", "name": "B"}, {"id": "c", "name": "C"}]}})");
    const auto scene = assets.Write("scenes/s.json", R"({"name": "S", "objects": [
        {"id": "x", "name": "X"},
        {"prefab": "prefabs/shelf.json", "id": "shelf", "overrides": [
            {"components": {"Recorder": {"markers": [{"ref": "x"}, {"ref": "shelf/b"}], "other": {"ref": "x"}}}}]},
        {"prefab": "prefabs/shelf.json", "id": "plain"}]})");
    platform::WorldConfig config;
    config.assetsDir = assets.path();
    platform::World world(config);
    ASSERT_TRUE(world.LoadSceneFile(scene));

    const auto* shelf = world.Find("Shelf")->GetComponent<Recorder>();
    ASSERT_EQ(shelf->markers.size(), 2u);
    EXPECT_EQ(shelf->markers[0]->gameObject().name, "X");
    EXPECT_EQ(shelf->markers[1]->gameObject().name, "B");
    EXPECT_EQ(shelf->markers[1]->parent(), &shelf->transform());
    EXPECT_EQ(shelf->other->name, "X");

    // The instance without overrides keeps the prefab's own references.
    std::vector<const Recorder*> shelves;
    for (platform::GameObject* o : world.AllObjects())
        if (o->name == "Shelf") shelves.push_back(o->GetComponent<Recorder>());
    ASSERT_EQ(shelves.size(), 2u);
    const Recorder* plain = shelves[0] == shelf ? shelves[1] : shelves[0];
    ASSERT_EQ(plain->markers.size(), 3u);
    EXPECT_EQ(plain->markers[2]->gameObject().name, "C");
    EXPECT_EQ(plain->other->transform().parent(), &plain->transform());
}

}  // namespace
