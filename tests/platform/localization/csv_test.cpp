/*
 * Checks that CSV text is split into records with the right fields and start lines, and that
 * malformed rows are reported without losing the good rows before them. ParseCsv returns both
 * lists together, so the table test compares the two for each text, and a second test looks
 * closely at one problem.
 */
#include <gtest/gtest.h>

#include "platform/localization/Csv.h"

namespace {

using platform::localization::ParseCsv;
using Fields = std::vector<std::string>;

// Each case: the raw text, the records it gives (fields and start line) and
// the lines of the problems it reports.
TEST(Csv, TrickyRows) {
    struct Case {
        const char* what;
        std::string text;
        std::vector<std::pair<int, Fields>> records;
        std::vector<int> problemLines;
    } cases[] = {
        {"plain", "a,b,c\n", {{1, {"a", "b", "c"}}}, {}},
        {"no final line break", "a,b\nc,d", {{1, {"a", "b"}}, {2, {"c", "d"}}}, {}},
        {"comma inside quotes", "\"a,b\",c\n", {{1, {"a,b", "c"}}}, {}},
        {"doubled quotes", "\"say \"\"hi\"\"\",x\n", {{1, {"say \"hi\"", "x"}}}, {}},
        {"only a doubled quote", "\"\"\"\",x\n", {{1, {"\"", "x"}}}, {}},
        {"line break inside quotes", "\"one\ntwo\",x\nnext,y\n", {{1, {"one\ntwo", "x"}}, {3, {"next", "y"}}}, {}},
        {"CRLF inside quotes becomes LF", "\"one\r\ntwo\",x\r\n", {{1, {"one\ntwo", "x"}}}, {}},
        {"CRLF and lone CR line ends", "a,b\r\nc,d\re,f\n", {{1, {"a", "b"}}, {2, {"c", "d"}}, {3, {"e", "f"}}}, {}},
        {"byte-order mark", "\xEF\xBB\xBFkey,en\n", {{1, {"key", "en"}}}, {}},
        {"empty fields", "a,,c\n,\n", {{1, {"a", "", "c"}}, {2, {"", ""}}}, {}},
        {"trailing comma", "a,b,\n", {{1, {"a", "b", ""}}}, {}},
        {"blank lines skipped", "a\n\n\r\nb\n", {{1, {"a"}}, {4, {"b"}}}, {}},
        {"spaces kept", " a , b \n", {{1, {" a ", " b "}}}, {}},
        {"quote inside an unquoted field", "it\"s,x\n", {{1, {"it\"s", "x"}}}, {}},
        {"UTF-8", "\"Привет, мир\",日本語\n", {{1, {"Привет, мир", "日本語"}}}, {}},
        {"text after a closing quote", "\"a\"b,c\nok,1\n", {{2, {"ok", "1"}}}, {1}},
        {"quote never closed", "ok,1\n\"open,2\nmore,3\n", {{1, {"ok", "1"}}}, {2}},
        {"empty file", "", {}, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto doc = ParseCsv(c.text);
        // Stops here on a mismatch, since the loop indexes both lists.
        ASSERT_EQ(doc.records.size(), c.records.size());
        for (std::size_t i = 0; i < c.records.size(); ++i) {
            EXPECT_EQ(doc.records[i].line, c.records[i].first) << "record " << i;
            EXPECT_EQ(doc.records[i].fields, c.records[i].second) << "record " << i;
        }
        std::vector<int> lines;
        for (const auto& p : doc.problems) lines.push_back(p.line);
        EXPECT_EQ(lines, c.problemLines);
    }
}

TEST(Csv, ProblemsSayWhereAndWhat) {
    const auto doc = ParseCsv("key,en\nx,\"a\" b\n");
    ASSERT_EQ(doc.problems.size(), 1u);
    EXPECT_EQ(doc.problems[0].line, 2);
    // Columns count from 1: in x,"a" b the closing quote is the fifth character and the space
    // after it the sixth.
    EXPECT_EQ(doc.problems[0].column, 6);
    EXPECT_NE(doc.problems[0].message.find("after the closing quote"), std::string::npos);
}

}  // namespace
