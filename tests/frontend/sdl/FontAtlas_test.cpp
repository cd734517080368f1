// Text layout without a window: UTF-8 decoding, the glyphs the game's six
// languages need, word wrapping and alignment.
// Built only with the windowed front end.
#if defined(NL_HAVE_SDL)
#include <gtest/gtest.h>

#include "frontend/sdl/FontAtlas.h"

namespace frontend::sdl {
namespace {

TEST(FontAtlas, DecodesUtf8AndReplacesBrokenSequences) {
    const std::pair<std::string, std::u32string> cases[] = {
        {"abc", U"abc"},
        {"caf\xC3\xA9", U"café"},
        {"\xD0\x9F\xD1\x80\xD0\xB8", U"При"},
        {"\xE2\x80\x94\xE2\x82\xAC", U"—€"},
        {"\xF0\x9F\x98\x80", U"\U0001F600"},
        {"a\xFF" "b", U"a\uFFFD" "b"},           // not a lead byte
        {"\xC3", U"\uFFFD"},                     // cut short at the end
        {"\xC3" "a", U"\uFFFDa"},                // continuation missing
        {"\xC0\xAF", U"\uFFFD\uFFFD"},           // overlong '/'
        {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"}, // a surrogate
    };
    for (const auto& [in, out] : cases) EXPECT_EQ(DecodeUtf8(in), out) << in;
}

class FontAtlasLayout : public ::testing::Test {
protected:
    void SetUp() override {
        std::string error;
        if (!font.Load(FontAtlas::kDefaultFont, error)) GTEST_SKIP() << error;
    }
    FontAtlas font;
};

TEST_F(FontAtlasLayout, CoversTheGamesLanguagesAndFallsBackVisibly) {
    for (char32_t c : std::u32string(U"AzÄöüßéèêçñãõ¿¡ЖжЁёЩщ«»—…€"))
        EXPECT_TRUE(font.HasGlyph(c)) << static_cast<unsigned>(c);
    // A character the atlas lacks still takes room, as a '?'.
    EXPECT_FALSE(font.HasGlyph(U'\u4E2D'));
    EXPECT_EQ(font.Layout("\xE4\xB8\xAD", 20, 0, HAlign::Left).quads.size(), 1u);
    std::string error;
    FontAtlas broken;
    EXPECT_FALSE(broken.Load("/nonexistent/font.ttf", error));
    EXPECT_NE(error.find("/nonexistent/font.ttf"), std::string::npos);
}

TEST_F(FontAtlasLayout, WrapsAtWordsAndAligns) {
    const float size = 20;
    const TextLayout one = font.Layout("Put the baby in the crib", size, 0, HAlign::Left);
    EXPECT_EQ(one.lineWidths.size(), 1u);
    EXPECT_NEAR(one.height, font.LineHeight(size), 0.01f);

    // Half the width: more lines, none wider than the box, every word whole.
    const float box = one.width * 0.5f;
    const TextLayout wrapped = font.Layout("Put the baby in the crib", size, box, HAlign::Left);
    EXPECT_GE(wrapped.lineWidths.size(), 2u);
    for (float w : wrapped.lineWidths) EXPECT_LE(w, box + 0.01f);
    EXPECT_EQ(wrapped.quads.size(), one.quads.size()) << "the same letters, spaces draw nothing";

    // A word longer than the box breaks between letters.
    const TextLayout longWord = font.Layout("Supercalifragilistic", size, 40, HAlign::Left);
    EXPECT_GE(longWord.lineWidths.size(), 3u);

    // Explicit newlines, and alignment inside the box.
    const TextLayout lines = font.Layout("a\nbb\n\nccc", size, 0, HAlign::Left);
    EXPECT_EQ(lines.lineWidths.size(), 4u);
    const float w = 300;
    const TextLayout left = font.Layout("Hi", size, w, HAlign::Left);
    const TextLayout centre = font.Layout("Hi", size, w, HAlign::Center);
    const TextLayout right = font.Layout("Hi", size, w, HAlign::Right);
    ASSERT_FALSE(left.quads.empty());
    EXPECT_LT(left.quads[0].x0, 5);
    EXPECT_NEAR(centre.quads[0].x0 - left.quads[0].x0, (w - left.width) / 2, 0.5f);
    EXPECT_NEAR(right.quads.back().x1, w, 3);
    // Trailing spaces do not push right-aligned text to the left.
    EXPECT_NEAR(font.Layout("Hi   ", size, w, HAlign::Right).quads.back().x1, right.quads.back().x1, 0.01f);
    // Bigger text is proportionally bigger.
    EXPECT_NEAR(font.Layout("Hi", 40, 0, HAlign::Left).width, 2 * left.width, 0.5f);
}

}  // namespace
}  // namespace frontend::sdl

#endif  // NL_HAVE_SDL
