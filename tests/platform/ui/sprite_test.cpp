// Sprite names in scene files: the built-in shapes and the image files under
// the assets folder are accepted; anything else is reported once per image
// with the file and the object, and draws as a magenta rectangle.
#include <string>

#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/data/Registry.h"
#include "platform/scene/World.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Image.h"
#include "support/TempFiles.h"

namespace {

using platform::log::Level;
namespace ui = platform::ui;

// Counts how many error entries hold the fragment, so a test can demand exactly one report, where
// a plain search would also pass on repeats. The fragment may sit anywhere in the message, and an
// entry adds one however often it occurs there.
int ErrorsWith(const platform::log::LogCapture& log, const std::string& fragment) {
    int n = 0;
    for (const auto& e : log.Entries())
        if (e.level == Level::Error && e.message.find(fragment) != std::string::npos) ++n;
    return n;
}

// The object name serves both as the scene name and as the last part of the path "Menu/<object>",
// so it must be unique in the table. Both strings are pasted into JSON unescaped, so they may hold
// no quote or backslash.
struct SpriteCase {
    const char* object;
    const char* sprite;  // as the scene names it
    bool found;
};

TEST(SpriteNames, UnknownOnesAreReportedWithTheirPlaceAndDrawMagenta) {
    testsupport::TempFolder dir;
    dir.Write("sprites/lock.png", "not decoded at load");
    dir.Write("sprites/star.jpg", "");
    dir.Write("textures/wood.png", "");
    // A bare name stands for a shape or a file under sprites without its extension, while a path
    // is given from the assets folder with its extension. An empty name means no sprite and is no
    // error. "Lock" must fail even on a file system that ignores case.
    const SpriteCase cases[] = {
        {"Plain", "", true},
        {"Knob", "knob", true},
        {"Round", "circle", true},
        {"Lock", "lock", true},        // sprites/lock.png
        {"Star", "star", true},        // sprites/star.jpg
        {"Wood", "textures/wood.png", true},
        {"Typo", "lcok", false},
        {"WrongCase", "Lock", false},
        {"NoFile", "textures/oak.png", false},
        {"Outside", "../secret.png", false},
        {"Absolute", "/etc/passwd", false},
    };
    std::string objects;
    for (const SpriteCase& c : cases) {
        // JSON allows no trailing comma, so the separator goes in front of each object but the
        // first, which is known by the still empty text.
        if (!objects.empty()) objects += ",\n";
        objects += std::string(R"({ "name": ")") + c.object +
                   R"(", "components": [ { "type": "Image", "color": [0.2, 0.4, 0.6, 0.5], "sprite": ")" +
                   c.sprite + R"(" } ] })";
    }
    const auto scene = dir.Write("scenes/s.json", R"({ "name": "S", "objects": [ { "name": "Menu",
        "children": [ )" + objects + R"( ] } ] })");

    platform::WorldConfig config;
    config.assetsDir = dir.path();
    platform::World world(config);
    // Capturing starts after the world is built and before the load, so the exact counts below
    // take in the load's reports and leave out those of the set-up.
    platform::log::LogCapture log;
    ASSERT_TRUE(world.LoadSceneFile(scene)) << "a missing sprite never stops the scene";

    const platform::data::FieldInfo* field =
        platform::data::Registry::Global().Find("Image")->FindField("sprite");
    ASSERT_NE(field, nullptr);
    int missing = 0;
    for (const SpriteCase& c : cases) {
        SCOPED_TRACE(c.object);
        const auto* image = world.Find(std::string("Menu/") + c.object)->GetComponent<ui::Image>();
        ASSERT_NE(image, nullptr);
        // For Typo this gives "s.json: Menu/Typo: Image.sprite". The colon after the object name
        // keeps a longer name with the same beginning from being counted.
        const std::string place = std::string("s.json: Menu/") + c.object + ": Image.sprite";
        EXPECT_EQ(ErrorsWith(log, place), c.found ? 0 : 1);
        if (!c.found) {
            ++missing;
            EXPECT_TRUE(log.Contains(Level::Error, std::string("sprite '") + c.sprite + "'"));
        }
        // A missing sprite has to carry two things: its name reads as empty, yet writing the field
        // gives back the scene's text. For Typo that is "" here and "lcok" at the end of the loop.
        EXPECT_EQ(image->sprite.isMissing(), !c.found);
        // The drawer never goes looking for a file that is not there, or outside the assets.
        EXPECT_EQ(image->sprite.name(), c.found ? c.sprite : "");
        const platform::Color drawn = image->EffectiveColor();
        if (c.found)
            EXPECT_EQ(drawn, (platform::Color{0.2f, 0.4f, 0.6f, 0.5f}));
        else
            EXPECT_EQ(drawn, (platform::Color{1, 0, 1, 0.5f})) << "magenta at the image's opacity";
        // Written back as the scene had it, so nothing the designer typed is lost.
        EXPECT_EQ(field->write(*image), c.sprite);
    }
    // The table has five bad names, so five reports in all. This catches a sprite error logged for
    // some other place, or a second one caused by reading the colour or writing the field.
    EXPECT_EQ(ErrorsWith(log, "sprite '"), missing);

    // A copy keeps the stand-in; a sprite set from code is taken as given.
    platform::GameObject* copy = world.Instantiate(*world.Find("Menu/Typo"));
    EXPECT_TRUE(copy->GetComponent<ui::Image>()->sprite.isMissing());
    auto* fromCode = world.CreateObject("FromCode")->AddComponent<ui::Image>();
    fromCode->sprite = "circle";
    EXPECT_EQ(fromCode->sprite, "circle");
    EXPECT_FALSE(fromCode->sprite.isMissing());
}

TEST(SpriteNames, ADropdownOptionsImageIsCheckedToo) {
    testsupport::TempFolder dir;
    dir.Write("sprites/flag_de.png", "");
    const auto scene = dir.Write("scenes/d.json", R"({ "name": "D", "objects": [
        { "name": "Languages", "components": [ { "type": "Dropdown", "options": [
            { "text": "Deutsch", "image": "flag_de" }, { "text": "English", "image": "flag_en" } ] } ] } ] })");
    platform::WorldConfig config;
    config.assetsDir = dir.path();
    platform::World world(config);
    platform::log::LogCapture log;
    ASSERT_TRUE(world.LoadSceneFile(scene));
    const auto& options = world.Find("Languages")->GetComponent<ui::Dropdown>()->options;
    // Stops the test before the two options are indexed if the list came out shorter.
    ASSERT_EQ(options.size(), 2u);
    EXPECT_EQ(options[0].image, "flag_de");
    EXPECT_TRUE(options[1].image.isMissing());
    // The place names the list field and not the entry within it, so the sprite name in the next
    // check is what tells which option was wrong.
    EXPECT_EQ(ErrorsWith(log, "d.json: Languages: Dropdown.options"), 1);
    EXPECT_EQ(ErrorsWith(log, "sprite 'flag_en'"), 1);
}

// A number in place of a name is an error of type, and the whole load returns false. An unknown
// name, by contrast, is reported and the scene still loads.
TEST(SpriteNames, ANonTextSpriteFailsTheLoadWithItsPlace) {
    testsupport::TempFolder dir;
    const auto scene = dir.Write("scenes/bad.json", R"({ "name": "B", "objects": [
        { "name": "X", "components": [ { "type": "Image", "sprite": 7 } ] } ] })");
    platform::WorldConfig config;
    config.assetsDir = dir.path();
    platform::World world(config);
    platform::log::LogCapture log;
    EXPECT_FALSE(world.LoadSceneFile(scene));
    EXPECT_TRUE(log.Contains(Level::Error, "expected a sprite name"));
    EXPECT_TRUE(log.Contains(Level::Error, "bad.json"));
}

}  // namespace
