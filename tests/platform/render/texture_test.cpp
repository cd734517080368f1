// Textures named by materials: decoded without any GL, with their mipmaps;
// a texture that cannot be used is reported once with the texture, the
// material's file and the object that uses it, and the scene still loads.
#include <string>
#include <vector>

#include <gtest/gtest.h>
#include <stb/stb_image_write.h>

#include "platform/app/Log.h"
#include "platform/render/Renderer.h"
#include "platform/render/RenderAssets.h"
#include "platform/render/Texture.h"
#include "platform/scene/World.h"
#include "support/TempFiles.h"

namespace {

using platform::log::Level;
using platform::render::RenderAssets;

// A PNG of w x h pixels, every pixel `rgba`.
std::string Png(int w, int h, std::vector<unsigned char> rgba) {
    std::vector<unsigned char> pixels;
    for (int i = 0; i < w * h; ++i) pixels.insert(pixels.end(), rgba.begin(), rgba.end());
    std::string out;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &out, w, h, 4, pixels.data(), w * 4);
    return out;
}

// A PNG header that claims a picture too big to be a texture.
std::string HugePngHeader() {
    std::string png = Png(1, 1, {0, 0, 0, 255});
    png[16] = 0;  // width, big-endian, at bytes 16..19: 0x00100000
    png[17] = 0x10;
    png[18] = 0;
    png[19] = 0;
    return png;
}

TEST(Texture, DecodedWithAMipChainAveragedInLinearLight) {
    testsupport::TempFolder dir;
    // Black and white columns: the half-size level is mid-grey in light, which
    // is 188 in sRGB, not the 128 a plain byte average gives (far floors darken).
    std::vector<unsigned char> stripes;
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 6; ++x) {
            const unsigned char v = x % 2 ? 255 : 0;
            stripes.insert(stripes.end(), {v, v, v, 255});
        }
    std::string png;
    stbi_write_png_to_func(
        [](void* ctx, void* data, int size) { static_cast<std::string*>(ctx)->append(static_cast<char*>(data), size); },
        &png, 6, 4, 4, stripes.data(), 6 * 4);
    dir.Write("textures/stripes.png", png);

    platform::WorldConfig config;
    config.assetsDir = dir.path();
    platform::World world(config);
    platform::log::LogCapture log;
    auto texture = RenderAssets::Of(world).LoadTexture("textures/stripes.png");
    ASSERT_NE(texture, nullptr);
    EXPECT_TRUE(log.Entries().empty());
    EXPECT_EQ(texture->assetPath, "textures/stripes.png");
    // 6x4, 3x2, 1x1: an odd side halves downwards and the chain ends at one texel.
    const std::pair<int, int> sizes[] = {{6, 4}, {3, 2}, {1, 1}};
    ASSERT_EQ(texture->levels.size(), std::size(sizes));
    for (std::size_t i = 0; i < std::size(sizes); ++i) {
        EXPECT_EQ(texture->levels[i].width, sizes[i].first) << i;
        EXPECT_EQ(texture->levels[i].height, sizes[i].second) << i;
        EXPECT_EQ(texture->levels[i].rgba.size(), std::size_t(sizes[i].first * sizes[i].second * 4)) << i;
    }
    EXPECT_NEAR(texture->levels[1].rgba[0], 188, 1);
    EXPECT_EQ(texture->levels[1].rgba[3], 255);
    EXPECT_EQ(RenderAssets::Of(world).LoadTexture("textures/stripes.png"), texture) << "loaded once";
}

struct BadTexture {
    const char* name;
    const char* texture;  // as the material names it
    const char* reason;   // part of the one error line
};

TEST(Texture, BadTexturesAreNamedWithTheMaterialAndTheObject) {
    testsupport::TempFolder dir;
    dir.Write("textures/good.png", Png(2, 2, {200, 150, 100, 255}));
    dir.Write("textures/broken.png", "this is no picture");
    dir.Write("textures/empty.png", "");
    dir.Write("textures/huge.png", HugePngHeader());
    dir.Write("secret.png", Png(1, 1, {0, 0, 0, 255}));
    const BadTexture cases[] = {
        {"Good", "textures/good.png", nullptr},
        {"Missing", "textures/oak.png", "not found"},
        {"Broken", "textures/broken.png", "is not a PNG or JPEG"},
        {"Empty", "textures/empty.png", "is empty"},
        {"Huge", "textures/huge.png", "at most 8192"},
        {"Outside", "../secret.png", "not a path inside the assets folder"},
        {"Absolute", "/etc/passwd", "not a path inside the assets folder"},
    };
    // One material file per case, each on its own object; one inline material too.
    std::string objects;
    for (const BadTexture& c : cases) {
        dir.Write(std::string("materials/") + c.name + ".json",
                  std::string(R"({ "color": "#ffffff", "texture": ")") + c.texture + "\" }");
        objects += std::string(R"({ "name": ")") + c.name + R"(", "components": [ { "type": "MeshFilter", "mesh": "Cube" },
            { "type": "MeshRenderer", "materials": ["Materials/)" + c.name + R"("] } ] },)";
    }
    objects += R"({ "name": "Rug", "components": [ { "type": "MeshFilter", "mesh": "Cube" },
        { "type": "MeshRenderer", "materials": [ { "textures": { "_BumpMap": "textures/rug-normal.png" } } ] } ] })";
    const auto scene = dir.Write("scenes/room.json", R"({ "name": "Room", "objects": [ )" + objects + " ] }");

    platform::WorldConfig config;
    config.assetsDir = dir.path();
    platform::World world(config);
    platform::log::LogCapture log;
    ASSERT_TRUE(world.LoadSceneFile(scene)) << "a bad texture never stops the scene";

    auto errorFor = [&](const std::string& texture) {
        std::vector<std::string> lines;
        for (const auto& e : log.Entries())
            if (e.level == Level::Error && e.message.find("Texture '" + texture + "'") != std::string::npos)
                lines.push_back(e.message);
        return lines;
    };
    for (const BadTexture& c : cases) {
        SCOPED_TRACE(c.name);
        const auto lines = errorFor(c.texture);
        auto& assets = RenderAssets::Of(world);
        if (!c.reason) {
            EXPECT_TRUE(lines.empty());
            EXPECT_NE(assets.LoadTexture(c.texture), nullptr);
            continue;
        }
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find(c.reason), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::string(c.name) + ".json"), std::string::npos) << lines[0];
        EXPECT_NE(lines[0].find(std::string("room.json: ") + c.name), std::string::npos) << lines[0];
        // The object still draws, in its plain colour; the path is not tried again.
        auto* renderer = world.Find(c.name)->GetComponent<platform::render::MeshRenderer>();
        ASSERT_NE(renderer, nullptr);
        EXPECT_FALSE(renderer->sharedMaterials.at(0)->fallback);
        EXPECT_EQ(assets.LoadTexture(c.texture), nullptr);
        EXPECT_EQ(errorFor(c.texture).size(), 1u) << "reported once";
    }
    const auto rug = errorFor("textures/rug-normal.png");
    ASSERT_EQ(rug.size(), 1u);
    EXPECT_NE(rug[0].find("inline material"), std::string::npos) << rug[0];
    EXPECT_NE(rug[0].find("room.json: Rug"), std::string::npos) << rug[0];
    EXPECT_NE(rug[0].find("_BumpMap"), std::string::npos) << rug[0];
}

}  // namespace
