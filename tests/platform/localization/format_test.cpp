/*
 * Runs FormatText over a table of patterns and over a mixed argument list, checking the returned
 * flag, the output text and the error text together. Each table row either names the exact output
 * or a fragment of the error, so one loop serves both outcomes.
 */
#include <gtest/gtest.h>

#include "platform/localization/Format.h"

namespace {

using platform::localization::FormatArg;
using platform::localization::FormatText;

TEST(FormatText, PlaceholdersEscapesAndBadPatterns) {
    const std::vector<FormatArg> two = {7, "seven"};
    struct Case {
        const char* pattern;
        bool ok;
        const char* out;    // when ok
        const char* error;  // part of the error otherwise
    } cases[] = {
        {"Level {0}", true, "Level 7", ""},
        {"{1} is {0}", true, "seven is 7", ""},
        {"{0}{0}{1}", true, "77seven", ""},
        {"no placeholders", true, "no placeholders", ""},
        {"{{0}} stays", true, "{0} stays", ""},
        {"a lone } is text", true, "a lone } is text", ""},
        {"", true, "", ""},
        {"{2}", false, "", "only 2 arguments"},
        {"{x}", false, "", "bad placeholder '{x}'"},
        {"{}", false, "", "bad placeholder '{}'"},
        {"{0:D2}", false, "", "bad placeholder '{0:D2}'"},
        {"{-1}", false, "", "bad placeholder"},
        {"open {0", false, "", "bad placeholder '{0' at character 6"},
        {"ends with {", false, "", "bad placeholder"},
        {"{99999999999999999999}", false, "", "bad placeholder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The marker text shows two things: a failed call leaves the caller's string alone, and a
        // successful one replaces it, so the empty pattern must turn "untouched" into "".
        std::string out = "untouched", error;
        EXPECT_EQ(FormatText(c.pattern, two, out, error), c.ok);
        if (c.ok) {
            EXPECT_EQ(out, c.out);
        } else {
            EXPECT_EQ(out, "untouched");
            // Rows hold just a fragment of the message. Where a position is given it counts from
            // 1: in "open {0" the brace has index 5 and is reported as character 6.
            EXPECT_NE(error.find(c.error), std::string::npos) << error;
        }
    }
}

TEST(FormatText, ArgumentsShowAsPlainText) {
    std::string out, error;
    // Numbers come out in their short form, without digit grouping or padding: 1234567 stays
    // unbroken and 0.1 gains no trailing zeros.
    const std::vector<FormatArg> args = {-12, 1234567, 2.5f, "x", std::string("y"), 0.1};
    ASSERT_TRUE(FormatText("{0} {1} {2} {3} {4} {5}", args, out, error));
    EXPECT_EQ(out, "-12 1234567 2.5 x y 0.1");
    EXPECT_FALSE(FormatText("{0}", {}, out, error));
    EXPECT_NE(error.find("only 0 arguments"), std::string::npos);
}

}  // namespace
