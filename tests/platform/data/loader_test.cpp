/*
 * Checks that scenes and prefabs written as JSON become live objects, and that broken files are
 * refused without harm to the scene already loaded. Tests load files from the test data folder or
 * write their own to a temporary one, then look objects up by name and read the fields of their
 * Recorder components. Errors are read through a log capture, which has to exist before the
 * failing call. Other tests cover background loading held back until activation, prefabs created
 * at run time, and files edited between two loads.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "platform/app/Log.h"
#include "platform/data/SceneLoader.h"
#include "support/Recorder.h"
#include "support/TempFiles.h"

using platform::GameObject;
using platform::World;
using testsupport::Recorder;

namespace {

const std::string kData = NL_TEST_DATA_DIR;

platform::WorldConfig TestDataConfig() {
    platform::WorldConfig config;
    config.assetsDir = kData;  // prefabs/ resolve against the test data folder
    return config;
}

TEST(SceneLoader, ResolvesReferencesPrefabsAndOverrides) {
    World world(TestDataConfig());
    ASSERT_TRUE(world.LoadSceneFile(kData + "/scenes/refs.json"));
    GameObject* a = world.Find("A");
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->tag, "Player");
    EXPECT_EQ(a->layer, 8);
    EXPECT_NEAR(glm::distance(a->transform().position(), platform::Vec3(1, 2, 3)), 0, 1e-5);
    EXPECT_NEAR(a->transform().eulerAngles().y, 90, 1e-3);

    auto* ra = a->GetComponent<Recorder>();
    ASSERT_NE(ra, nullptr);
    EXPECT_EQ(ra->value, 3);
    EXPECT_FLOAT_EQ(ra->speed, 1.5f);
    // These are fatal checks because the next lines read through the reference.
    ASSERT_TRUE(ra->other);
    EXPECT_EQ(ra->other->name, "B");
    // B is inactive and yet was found, so references must resolve to inactive objects too.
    EXPECT_FALSE(ra->other->activeSelf());
    ASSERT_TRUE(ra->peer);
    EXPECT_EQ(ra->peer->label, "b");
    // The two components point at each other, so whichever comes first in the file refers to one
    // that is read later. References can only be resolved once both exist.
    EXPECT_EQ(ra->peer->peer.get(), ra);  // component ids resolve to the component
    ASSERT_EQ(ra->markers.size(), 2u);
    EXPECT_EQ(ra->markers[1]->gameObject().name, "M1");

    // Each prefab instance has its own inner ids; the override changed only the first.
    GameObject* crate1 = world.Find("Crate1");
    GameObject* crate2 = world.Find("Crate2");
    ASSERT_NE(crate1, nullptr);
    ASSERT_NE(crate2, nullptr);
    EXPECT_NEAR(crate1->transform().position().x, 5, 1e-5);
    auto* lid1 = crate1->transform().Find("Lid")->gameObject().GetComponent<Recorder>();
    auto* lid2 = crate2->transform().Find("Lid")->gameObject().GetComponent<Recorder>();
    EXPECT_FALSE(lid1->gameObject().activeSelf());
    EXPECT_EQ(lid1->value, 42);
    // An override may point from inside a prefab instance to an object of the surrounding scene.
    EXPECT_EQ(lid1->other.get(), a);
    EXPECT_TRUE(lid2->gameObject().activeSelf());
    EXPECT_EQ(lid2->value, 0);
    // Both crates come with the same inner ids, yet each must reach its own lid and not the
    // other's.
    EXPECT_EQ(crate1->GetComponent<Recorder>()->peer.get(), lid1);
    EXPECT_EQ(crate2->GetComponent<Recorder>()->peer.get(), lid2);
}

struct BadCase {
    const char* name;
    const char* text;
    // Each of these pieces must occur somewhere in the single message; the rest of the wording is
    // left free.
    std::vector<std::string> mustMention;
};
void PrintTo(const BadCase& c, std::ostream* os) { *os << c.name; }

class SceneLoaderErrors : public ::testing::TestWithParam<BadCase> {};

TEST_P(SceneLoaderErrors, StopWithOneClearErrorAndKeepTheOldScene) {
    const BadCase& c = GetParam();
    // A private folder: the same case may run at once from several builds.
    const testsupport::TempFolder folder;
    // The case name is part of the file name, which lets InvalidJson expect its own file in the
    // message.
    const auto file = folder.Write(std::string("nl-bad-") + c.name + ".json", c.text);
    World world(TestDataConfig());
    ASSERT_TRUE(world.LoadSceneFile(kData + "/scenes/minimal.json"));
    const auto objectsBefore = world.AllObjects().size();
    // The capture starts after the good scene has loaded, so it holds only what the broken file
    // causes.
    platform::log::LogCapture log;
    EXPECT_FALSE(world.LoadSceneFile(file));
    const auto entries = log.Entries();
    // One mistake must give one error and no follow-up messages. The check is fatal because the
    // first entry is read next.
    ASSERT_EQ(entries.size(), 1u);
    EXPECT_EQ(entries[0].level, platform::log::Level::Error);
    for (const std::string& word : c.mustMention)
        EXPECT_NE(entries[0].message.find(word), std::string::npos)
            << "'" << word << "' missing from: " << entries[0].message;
    // Nothing of the broken file entered the world; the old scene is intact.
    EXPECT_EQ(world.AllObjects().size(), objectsBefore);
    EXPECT_NE(world.Find("Only"), nullptr);
    // The surviving scene must also still run, not just be present.
    world.Step(1.0f / 60);
}

INSTANTIATE_TEST_SUITE_P(
    BadInput, SceneLoaderErrors,
    ::testing::Values(
        BadCase{"InvalidJson", "{ \"objects\": [\n  { \"name\": \"A\" ,, }\n] }", {"nl-bad-InvalidJson.json:2:", "invalid JSON"}},
        BadCase{"NotAScene", "[1, 2, 3]", {"\"objects\""}},
        BadCase{"UnknownType",
                R"({"objects": [{"name": "Room", "children": [{"name": "Lamp", "components": [{"type": "Lamp9000"}]}]}]})",
                {"Room/Lamp", "unknown component type 'Lamp9000'"}},
        BadCase{"UnknownField", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "colour": 1}]}]})",
                {"object 'A'", "Recorder.colour", "unknown field"}},
        BadCase{"WrongFieldType", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "value": "three"}]}]})",
                {"Recorder.value", "expected a whole number"}},
        BadCase{"WrongListItem",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "markers": [{"ref": "A"}, 5]}]}]})",
                {"Recorder.markers", "item 1"}},
        BadCase{"UnresolvedRef",
                "{\"objects\": [{\"name\": \"A\", \"components\": [{\"type\": \"Recorder\",\n \"other\": {\"ref\": \"ghost\"}}]}]}",
                {"object 'A'", "Recorder.other", "unknown id 'ghost'", ":2"}},
        BadCase{"RefOfWrongKind",
                R"({"objects": [{"id": "x", "name": "X"}, {"name": "A", "components": [{"type": "Recorder", "peer": {"ref": "x"}}]}]})",
                {"Recorder.peer", "has no Recorder"}},
        BadCase{"DuplicateId", R"({"objects": [{"id": "x", "name": "X"}, {"id": "x", "name": "Y"}]})", {"used twice"}},
        BadCase{"BadLayer", R"({"objects": [{"name": "A", "layer": 40}]})", {"object 'A'", "layer"}},
        BadCase{"UnknownObjectKey", R"({"objects": [{"name": "A", "positon": [0, 0, 0]}]})", {"positon"}},
        BadCase{"MissingPrefab", R"({"objects": [{"prefab": "prefabs/none.json"}]})", {"cannot open prefab"}},
        BadCase{"PrefabCycle", R"({"objects": [{"prefab": "prefabs/loop.json"}]})", {"includes itself"}},
        BadCase{"PrefabEscape", R"({"objects": [{"prefab": "../secret.json"}]})", {"inside the assets folder"}},
        BadCase{"ControllerEscape",
                R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "../story/door_animator.json"}]}]})",
                {"Animator.controller", "must stay inside the assets folder"}},
        BadCase{"ControllerAbsolute",
                R"({"objects": [{"name": "A", "components": [{"type": "Animator", "controller": "/etc/passwd"}]}]})",
                {"Animator.controller", "must stay inside the assets folder"}},
        BadCase{"OverrideMissingChild",
                R"({"objects": [{"prefab": "prefabs/crate.json", "overrides": [{"path": "Nope", "active": false}]}]})",
                {"no child 'Nope'"}},
        BadCase{"FieldsNotAnObject", R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": 5}]}]})",
                {"Recorder.fields", "must be an object"}},
        BadCase{"UnknownNestedField",
                R"({"objects": [{"name": "A", "components": [{"type": "Recorder", "fields": {"id": 1}}]}]})",
                {"Recorder.id", "unknown field"}},
        BadCase{"HugeNumber", R"({"objects": [{"name": "A", "position": [1e300, 0, 0]}]})", {"object 'A'"}}),
    [](const auto& info) { return std::string(info.param.name); });

// A field named like a key of the component entry is written in its "fields" object.
TEST(SceneLoader, ReadsFieldsFromTheNestedFieldsObject) {
    const testsupport::TempFolder folder;
    // The entry mixes both forms: "label" stands beside "type" and "id", while "value" and "text"
    // are nested. Both sets must reach the same component.
    const auto file = folder.Write("nl-nested-fields.json", R"({"objects": [{"name": "A", "components": [
                 {"type": "Recorder", "id": "rec", "label": "top", "fields": {"value": 4, "text": "inner"}}]}]})");
    World world(TestDataConfig());
    ASSERT_TRUE(world.LoadSceneFile(file));
    auto* r = world.Find("A")->GetComponent<Recorder>();
    EXPECT_EQ(r->label, "top");
    EXPECT_EQ(r->value, 4);
    EXPECT_EQ(r->text, "inner");
}

TEST(SceneLoader, AsyncLoadWaitsForActivation) {
    World world(TestDataConfig());
    // Scenes are addressed by their place in this list: 0 is the minimal scene and 1 the one with
    // references.
    world.SetBuildList({"scenes/minimal.json", "scenes/refs.json"});
    ASSERT_TRUE(world.LoadSceneIndexNow(0));
    auto load = world.LoadSceneAsync(1);
    // This is set before the first step, so the load has no chance to switch scenes by itself.
    load->allowSceneActivation = false;
    // However long the file takes to read, the scene never switches on its own.
    for (int i = 0; i < 200 && load->progress.load() < 0.9f; ++i) {
        // The world keeps stepping while the file is read. The loop ends at 0.9 or after 200
        // rounds of at least 1 ms each, so a stuck load fails the checks below and does not hang
        // the test.
        world.Step(1.0f / 60);
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Progress stops at 0.9 while activation is held back; the last tenth stands for the switch
    // itself.
    EXPECT_FLOAT_EQ(load->progress.load(), 0.9f);
    EXPECT_FALSE(load->isDone);
    EXPECT_EQ(world.activeSceneBuildIndex(), 0);
    EXPECT_NE(world.Find("Only"), nullptr);
    load->allowSceneActivation = true;
    // A single step after permission has to finish the switch: the old scene's object is gone and
    // the new one's is there.
    world.Step(1.0f / 60);
    EXPECT_TRUE(load->isDone);
    EXPECT_FLOAT_EQ(load->progress.load(), 1.0f);
    EXPECT_EQ(world.activeSceneBuildIndex(), 1);
    EXPECT_EQ(world.Find("Only"), nullptr);
    EXPECT_NE(world.Find("A"), nullptr);
}

TEST(SceneLoader, BuildIndexOutsideTheListIsAnError) {
    World world(TestDataConfig());
    world.SetBuildList({"scenes/minimal.json"});
    platform::log::LogCapture log;
    world.LoadScene(5);
    // A bad index still returns a load object, already done and carrying an error, so a caller
    // that waits for it does not wait for ever.
    auto load = world.LoadSceneAsync(-1);
    EXPECT_TRUE(load->isDone);
    EXPECT_FALSE(load->error.empty());
    world.Step(1.0f / 60);
    // The text names scene 5, so a message about index -1 would not be counted here.
    EXPECT_EQ(log.Count(platform::log::Level::Error, "scene 5 is not in the build list (1 scenes)"), 1);
}

TEST(SceneLoader, InstantiatePrefabAtRunTime) {
    World world(TestDataConfig());
    GameObject* crate = world.InstantiatePrefab("prefabs/crate.json");
    ASSERT_NE(crate, nullptr);
    // The reference inside the prefab has to be connected even though no scene file was loaded
    // around it.
    EXPECT_TRUE(crate->GetComponent<Recorder>()->peer);
    platform::log::LogCapture log;
    // A prefab that includes itself yields null and an error, and must not recurse without end.
    EXPECT_EQ(world.InstantiatePrefab("prefabs/loop.json"), nullptr);
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "includes itself"));
}

}  // namespace

namespace {

// Parsed files are kept between loads: a scene or prefab edited on disk must
// still be read as it is now, and a file broken since must fail.
TEST(SceneLoader, AFileChangedSinceTheLastLoadIsReadAgain) {
    const auto dir = std::filesystem::temp_directory_path() / "nl-reparse";
    std::filesystem::create_directories(dir / "prefabs");
    const auto write = [&](const std::string& name, const std::string& text) {
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next load. Opening it also empties the old file.
        std::ofstream(dir / name) << text;
    };
    const std::string scene = R"({"objects": [{"name": "A"}, {"prefab": "prefabs/p.json"}]})";
    write("s.json", scene);
    write("prefabs/p.json", R"({"root": {"name": "First"}})");
    platform::WorldConfig config;
    // The scene's "prefabs/p.json" is looked up under this folder, so the test can rewrite both
    // files.
    config.assetsDir = dir;
    World world(config);
    ASSERT_TRUE(world.LoadSceneFile(dir / "s.json"));
    EXPECT_NE(world.Find("First"), nullptr);
    ASSERT_TRUE(world.LoadSceneFile(dir / "s.json"));  // unchanged: the same objects again
    EXPECT_NE(world.Find("A"), nullptr);
    EXPECT_NE(world.Find("First"), nullptr);

    write("prefabs/p.json", R"({"root": {"name": "Second"}})");
    // Changing A to B keeps the scene file at the same length, so its size alone cannot show that
    // a kept copy is out of date.
    write("s.json", R"({"objects": [{"name": "B"}, {"prefab": "prefabs/p.json"}]})");
    ASSERT_TRUE(world.LoadSceneFile(dir / "s.json"));
    EXPECT_EQ(world.Find("A"), nullptr);
    EXPECT_NE(world.Find("B"), nullptr);
    EXPECT_EQ(world.Find("First"), nullptr);
    EXPECT_NE(world.Find("Second"), nullptr);

    // Only the prefab is broken, by cutting its text off; the scene file is unchanged since the
    // last load. The loader therefore has to check each file a scene uses, not just the scene
    // itself.
    write("prefabs/p.json", R"({"root": {"name": )");
    platform::log::LogCapture log;
    EXPECT_FALSE(world.LoadSceneFile(dir / "s.json"));
    // The message must name the prefab, where the mistake is, and not only the scene that was
    // asked for.
    EXPECT_TRUE(log.Contains(platform::log::Level::Error, "p.json"));
    EXPECT_NE(world.Find("Second"), nullptr);  // the old scene stays
    std::filesystem::remove_all(dir);
}

}  // namespace
