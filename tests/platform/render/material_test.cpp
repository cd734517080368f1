/*
 * Checks how a material stores named values and how material files become shared objects. Values
 * are set and read by property name; the getters convert between related kinds and give a default
 * for an absent name. RenderAssets, fetched from a world, loads a material by resource path and
 * returns the same object for later requests. The loading tests capture the log as well, so they
 * cover both the material that comes back and what was reported on the way.
 */
#include <gtest/gtest.h>

#include "platform/app/Log.h"
#include "platform/render/Material.h"
#include "platform/render/RenderAssets.h"
#include "platform/scene/World.h"

namespace {

using platform::Color;
using platform::log::Level;
using platform::render::Material;
using platform::render::RenderAssets;

// Makes resource paths resolve below the test data's render folder instead of the default assets
// folder.
platform::WorldConfig FixtureAssets() {
    platform::WorldConfig config;
    config.assetsDir = std::string(NL_TEST_DATA_DIR) + "/render";
    return config;
}

TEST(Material, PropertiesByNameWithTheirKinds) {
    Material m("Glow", "Outline/Fill");
    EXPECT_FALSE(m.HasProperty("_OutlineWidth"));
    EXPECT_EQ(m.GetFloat("_OutlineWidth"), 0.0f);  // absent reads as 0, never throws
    // An absent colour reads as white, not as zeros like an absent float.
    EXPECT_EQ(m.GetColor("_OutlineColor"), Color::White());
    m.SetFloat("_OutlineWidth", 2.5f);
    m.SetInt("_ZTest", 8);
    m.SetColor("_OutlineColor", Color::Green());
    m.SetVector("_Offset", {1, 2, 3, 4});
    m.SetTexture("_MainTex", "textures/dot.png");
    EXPECT_TRUE(m.HasProperty("_OutlineWidth"));
    EXPECT_TRUE(m.HasProperty("_MainTex"));
    EXPECT_EQ(m.GetFloat("_OutlineWidth"), 2.5f);
    EXPECT_EQ(m.GetFloat("_ZTest"), 8.0f);  // ints and floats read as each other
    // Reading a float as an int gives a whole number: 2.5 comes back as 2.
    EXPECT_EQ(m.GetInt("_OutlineWidth"), 2);
    EXPECT_EQ(m.GetVector("_OutlineColor"), platform::Vec4(0, 1, 0, 1));
    // Vectors and colours convert component by component with no clamping, so 2, 3 and 4 survive
    // although they are above 1.
    EXPECT_EQ(m.GetColor("_Offset"), (Color{1, 2, 3, 4}));
    EXPECT_EQ(m.mainTexture(), "textures/dot.png");
    // Setting another kind replaces the property.
    m.SetFloat("_ZTest", 4.0f);
    // GetFloat would pass for a stored int too. std::get throws unless the variant holds a float,
    // so this shows that the stored kind has changed.
    EXPECT_EQ(std::get<float>(m.properties().at("_ZTest")), 4.0f);

    auto copy = platform::render::CopyMaterial(m, "Glow (Instance)");
    // Writing to the copy must leave the source at 2.5: the two share no property storage.
    copy->SetFloat("_OutlineWidth", 9);
    EXPECT_EQ(m.GetFloat("_OutlineWidth"), 2.5f);
    EXPECT_EQ(copy->name, "Glow (Instance)");
    EXPECT_EQ(copy->shader, "Outline/Fill");
    EXPECT_GT(copy->version(), 0u);
}

TEST(Material, LoadedByResourcePathSharedAndCached) {
    platform::World world(FixtureAssets());
    auto& assets = RenderAssets::Of(world);
    platform::log::LogCapture log;
    auto wood = assets.LoadMaterial("Materials/Wood");
    EXPECT_FALSE(wood->fallback);
    EXPECT_EQ(wood->name, "Wood");
    EXPECT_EQ(wood->shader, "Standard");
    EXPECT_NEAR(wood->color().r, 200 / 255.0f, 1e-6);
    EXPECT_EQ(wood->mainTexture(), "textures/wood.png");
    EXPECT_EQ(wood->GetFloat("_Glossiness"), 0.3f);
    EXPECT_EQ(wood->GetInt("_Queue"), 2000);
    EXPECT_EQ(wood->GetVector("_Tiling"), platform::Vec4(2, 2, 0, 0));
    // The comparison is between pointers. A file extension, a missing folder or other letter case
    // in the folder must all lead to the object already loaded, not to an equal second one.
    for (const char* same : {"materials/Wood.json", "Wood", "MATERIALS/Wood"})
        EXPECT_EQ(assets.LoadMaterial(same), wood) << same;
    EXPECT_TRUE(log.Entries().empty());
}

TEST(Material, BadMaterialsAreReportedAndShowMagenta) {
    platform::World world(FixtureAssets());
    auto& assets = RenderAssets::Of(world);
    struct Case {
        const char* path;
        const char* error;  // part of the one error line
    } cases[] = {
        {"Materials/Nowhere", "Nowhere.json"},
        {"Materials/Broken", "Broken.json:4"},  // the parse error names file and line
        {"Materials/../../etc/passwd", "not a resource path"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        // Made anew for each case, so the count of one entry covers just this case's two loads.
        platform::log::LogCapture log;
        // The second argument says who asked for the material; the error line must repeat it so
        // the user can find the scene object at fault.
        auto m = assets.LoadMaterial(c.path, "room.json: Crate: MeshRenderer.materials");
        // A failed load still gives a usable material, marked by this flag, so callers get
        // something to draw with.
        EXPECT_TRUE(m->fallback);
        EXPECT_EQ(m->color(), (Color{1, 0, 1, 1}));
        EXPECT_EQ(assets.LoadMaterial(c.path), m);  // reported once
        ASSERT_EQ(log.Entries().size(), 1u);
        EXPECT_EQ(log.Entries()[0].level, Level::Error);
        EXPECT_NE(log.Entries()[0].message.find(c.error), std::string::npos) << log.Entries()[0].message;
        EXPECT_NE(log.Entries()[0].message.find("room.json: Crate"), std::string::npos);
    }
    // Single bad keys are skipped with the file and key; the rest loads.
    platform::log::LogCapture log;
    auto sloppy = assets.LoadMaterial("Materials/Sloppy");
    EXPECT_FALSE(sloppy->fallback);
    EXPECT_EQ(sloppy->GetFloat("_Metallic"), 0.5f);
    EXPECT_FALSE(sloppy->HasProperty("_Glossiness"));
    EXPECT_FALSE(sloppy->HasProperty("_Mode"));
    // One error for each of the three keys below; the good _Metallic value adds none.
    EXPECT_EQ(log.Entries().size(), 3u);
    for (const char* key : {"\"colour\"", "floats._Glossiness", "ints._Mode"})
        EXPECT_TRUE(log.Contains(Level::Error, key)) << key;
    EXPECT_TRUE(log.Contains(Level::Error, "Sloppy.json"));
}

TEST(Material, TheOutlineMaterialsShipWithTheirProperties) {
    // The default configuration is used here on purpose: these materials come from the platform's
    // own assets, not from the test data.
    platform::World world;
    auto& assets = RenderAssets::Of(world);
    platform::log::LogCapture log;
    auto mask = assets.LoadMaterial("Materials/OutlineMask");
    auto fill = assets.LoadMaterial("Materials/OutlineFill");
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_TRUE(mask->HasProperty("_ZTest"));
    for (const char* p : {"_ZTest", "_OutlineColor", "_OutlineWidth"}) EXPECT_TRUE(fill->HasProperty(p)) << p;
    EXPECT_NE(mask->shader, fill->shader);
}

}  // namespace
