// The shipped seasonal scene and its bot: each layout has as many places as
// decorations and no basket under a mark; every door is shut at first; the
// bot, through the same entry point as `nightlight --autoplay seasonal`,
// opens the mode from the menu of a fresh install and fills every place, in
// either layout.
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "core/GameState.h"
#include "frontend/headless/AutoplayBot.h"
#include "frontend/headless/HeadlessRunner.h"
#include "platform/app/Log.h"
#include "platform/data/Json.h"
#include "platform/physics/Collider.h"
#include "platform/scene/World.h"
#include "seasonal/ChristmasModeDoorController.h"
#include "seasonal/ChristmasModeLevelController.h"
#include "seasonal/ChristmasModeObjectPlace.h"
#include "support/AutoplayRun.h"
#include "support/TempFiles.h"
#include "support/WorldSteps.h"

namespace {

using platform::GameObject;

// Works in the box's own space, so a turned or scaled box is measured correctly. A point on a face
// counts as inside: with a centre of 1 and a size of 2 along x, a local x of 2 gives 1, which
// equals the half size.
bool Inside(const platform::BoxCollider& box, const platform::Vec3& point) {
    const platform::Vec3 local = box.transform().InverseTransformPoint(point) - box.center;
    const platform::Vec3 half = box.size * 0.5f;
    return std::abs(local.x) <= half.x && std::abs(local.y) <= half.y && std::abs(local.z) <= half.z;
}

TEST(SeasonalScene, EachLayoutHasAPlaceForEveryDecorationAndNoBasketUnderAMark) {
    testsupport::TempFolder dir;
    frontend::RunOptions options;
    options.dataDir = dir.path();
    auto world = frontend::CreateGameWorld(options);
    ASSERT_TRUE(world);
    platform::log::LogCapture log;
    ASSERT_TRUE(world->LoadSceneIndexNow(game::scenes::Seasonal));
    EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));

    auto* levels = world->FindObjectOfType<ChristmasModeLevelController>();
    ASSERT_NE(levels, nullptr);
    ASSERT_GE(levels->levels.size(), 2u);
    for (std::size_t i = 0; i < levels->levels.size(); ++i) {
        SCOPED_TRACE("layout " + std::to_string(i));
        // Every layout is checked, whether or not it is the one switched on.
        GameObject& layout = *levels->levels[i];
        int decorations = 0, marks = 0;
        std::vector<platform::Vec3> markAt;
        // Only direct children are counted as decorations and marks, while the basket zones are
        // gathered below from the whole tree under the layout, inactive ones included. A mark
        // nested deeper would be missed and upset the sum.
        for (platform::Transform* t : layout.transform().children()) {
            GameObject& o = t->gameObject();
            if (o.CompareTag("Object")) ++decorations;
            if (o.CompareTag("PlaceObject")) {
                ++marks;
                markAt.push_back(o.transform().position());
            }
        }
        const auto zones = layout.GetComponentsInChildren<ChristmasModeObjectPlace>(true);
        EXPECT_GE(decorations, 10);
        // A place is either a mark or a basket zone, and each takes one decoration: 10 decorations
        // with 5 marks need 5 zones.
        EXPECT_EQ(marks + static_cast<int>(zones.size()), decorations);
        EXPECT_GT(marks, 0);
        EXPECT_GT(zones.size(), 0u);
        for (ChristmasModeObjectPlace* zone : zones) {
            auto* box = zone->GetComponent<platform::BoxCollider>();
            ASSERT_TRUE(box && box->isTrigger) << zone->gameObject().name;
            // Each mark is tested at its own height and half a unit lower, so a zone that lies
            // just beneath it is found as well.
            for (const platform::Vec3& at : markAt)
                EXPECT_FALSE(Inside(*box, at - platform::Vec3(0, 0.5f, 0)) || Inside(*box, at))
                    << zone->gameObject().name << " lies under a mark";
        }
    }
    const auto doors = world->FindObjectsOfType<ChristmasModeDoorController>();
    EXPECT_GE(doors.size(), 3u);
    // One frame runs first, so the colliders are read after the doors have had their start.
    world->Step(1.0f / 60);
    for (auto* door : doors) {
        EXPECT_TRUE(door->gameObject().CompareTag("Door"));
        // A shut door has its box collider on and its sphere collider off.
        EXPECT_TRUE(door->boxCollider && door->boxCollider->enabled()) << door->gameObject().name;
        EXPECT_TRUE(door->sphereCollider && !door->sphereCollider->enabled())
            << door->gameObject().name;
    }
}

TEST(SeasonalAutoplay, AFreshInstallDecoratesTheWholeHouse) {
    testsupport::TempFolder dir;
    platform::log::LogCapture log;
    const testsupport::AutoplayRun run = testsupport::RunModeAutoplay(dir.path(), "seasonal", 300);
    ASSERT_EQ(run.code, 0) << run.err << run.out;
    std::istringstream lines(run.out);
    std::string line;
    int placed = 0, onMarks = 0;
    while (std::getline(lines, line)) {
        // The report holds other lines too; only those that begin with "decoration " are counted.
        if (line.rfind("decoration ", 0) != 0) continue;
        ++placed;
        // The count has just gone up, so the third such line must say "3 of 10: ". A skipped or
        // repeated number fails here.
        EXPECT_NE(line.find(std::to_string(placed) + " of 10: "), std::string::npos) << line;
        onMarks += line.find(" on Mark") != std::string::npos;
    }
    EXPECT_EQ(placed, 10);
    EXPECT_EQ(onMarks, 5) << "by turns on a mark and into a basket";
    EXPECT_NE(run.out.find("every place filled: 10 decorations in "), std::string::npos);
    EXPECT_EQ(log.Count(platform::log::Level::Info, "place the item"), 5);
    EXPECT_FALSE(log.Contains(platform::log::Level::Error, ""));
}

// One second is too short to place anything, so the run must end with code 1 and report its
// progress on the error stream.
TEST(SeasonalAutoplay, OutOfTimeItSaysHowFarItGot) {
    testsupport::TempFolder dir;
    const testsupport::AutoplayRun run = testsupport::RunModeAutoplay(dir.path(), "seasonal", 1);
    EXPECT_EQ(run.code, 1);
    EXPECT_NE(run.err.find("not decorated within 1 s of game time: 0 of 10 places filled"),
              std::string::npos)
        << run.err;
}

// The other layout (kitchen, nursery, bedroom and hallway), switched on the
// way the designer's test switch does it with the living-room one off: the
// bot reaches every one of its places too.
TEST(SeasonalAutoplay, TheBedroomsLayoutIsDecoratedToo) {
    testsupport::TempFolder dir;
    frontend::RunOptions options;
    options.dataDir = dir.path();
    auto world = frontend::CreateGameWorld(options);
    ASSERT_TRUE(world);
    std::vector<std::string> build = world->buildList();
    ASSERT_GT(build.size(), static_cast<std::size_t>(game::scenes::Seasonal));
    std::string error;
    // The shipped scene is read and changed in memory; the patched copy goes to the temporary
    // folder and the original stays as it is.
    std::optional<platform::data::Json> read = platform::data::ParseJsonFile(
        world->assetsDir() / build[static_cast<std::size_t>(game::scenes::Seasonal)], error);
    ASSERT_TRUE(read) << error;
    platform::data::Json scene = *read;
    bool switched = false;
    // Objects nest through "children", so the patch calls itself, which is why it is a named
    // std::function and not a plain lambda. Objects without an "id" or "components" pass through
    // unchanged.
    std::function<void(platform::data::Json&)> patch = [&](platform::data::Json& object) {
        if (object.value("id", "") == "layout0") object["active"] = false;
        if (object.contains("components"))
            for (auto& c : object["components"])
                if (c.value("type", "") == "ChristmasModeLevelController") {
                    // These two fields make the controller take layout 1 in place of its usual
                    // choice.
                    c["testLevelBool"] = true;
                    c["testLevelIndex"] = 1;
                    switched = true;
                }
        if (object.contains("children"))
            for (auto& child : object["children"]) patch(child);
    };
    for (auto& object : scene["objects"]) patch(object);
    // Without this, a scene where the controller was not found would load unpatched, and the test
    // would decorate the living room again.
    ASSERT_TRUE(switched);
    build[static_cast<std::size_t>(game::scenes::Seasonal)] = dir.Write("seasonal.json", scene.dump()).string();
    // The list must be replaced before the bot's first tick, so that the patched copy is what
    // loads when the bot opens the mode.
    world->SetBuildList(build);

    frontend::AutoplayOptions autoplay;
    autoplay.mode = "seasonal";
    autoplay.timeLimit = 300;
    std::ostringstream out, err;
    autoplay.out = &out;
    autoplay.err = &err;
    // The bot is driven by hand here because it has to play in this world, with its changed build
    // list; RunModeAutoplay is given only a folder, a mode and a time limit.
    frontend::AutoplayDriver bot(autoplay, testsupport::kFrameStep);
    auto state = frontend::AutoplayDriver::State::Running;
    // The cap is 24000 frames, or 400 s at 60 frames a second. That lies beyond the bot's own
    // limit of 300 s, so a stuck bot should fail by itself first, with a reason to print.
    for (long frame = 0; frame < 60L * 400 && state == frontend::AutoplayDriver::State::Running; ++frame) {
        state = bot.Tick(*world);
        // No step follows the last tick, so the checks below see the world as the bot left it.
        if (state == frontend::AutoplayDriver::State::Running) world->Step(testsupport::kFrameStep);
    }
    EXPECT_EQ(state, frontend::AutoplayDriver::State::Done) << bot.failure() << "\n" << out.str();
    EXPECT_NE(out.str().find("every place filled: 10 decorations in "), std::string::npos) << out.str();
    const platform::GameObject* bedrooms = world->Find("LayoutBedrooms");
    ASSERT_NE(bedrooms, nullptr);
    EXPECT_TRUE(bedrooms->activeInHierarchy());
    const platform::GameObject* living = world->Find("LayoutLiving");
    // A layout that cannot be found counts as switched off, just like one that is found but
    // inactive.
    EXPECT_TRUE(!living || !living->activeInHierarchy());
}

}  // namespace
