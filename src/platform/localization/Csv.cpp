/*
 * Turns CSV text into records in one forward pass over a single shared position. The outer loop
 * builds a record, the inner ones its fields, and small helpers keep the line number and line
 * start in step with the position, so that a problem can name its place. A broken record is
 * dropped and reading goes on behind it.
 */
#include "platform/localization/Csv.h"

namespace platform::localization {

CsvDocument ParseCsv(std::string_view text) {
    CsvDocument doc;
    std::size_t i = 0;
    // Columns count from behind the byte-order mark, so the first real character is column 1.
    if (text.substr(0, 3) == "\xEF\xBB\xBF") i = 3;
    int line = 1;
    std::size_t lineStart = i;

    // Consumes one line break at i (LF, CRLF or CR); false when there is none.
    auto lineBreak = [&](std::size_t& at) {
        if (at < text.size() && text[at] == '\r') {
            ++at;
            if (at < text.size() && text[at] == '\n') ++at;
        } else if (at < text.size() && text[at] == '\n') {
            ++at;
        } else {
            return false;
        }
        ++line;
        lineStart = at;
        return true;
    };
    auto column = [&](std::size_t at) { return static_cast<int>(at - lineStart) + 1; };
    // After a problem: skip to the end of the physical line.
    auto skipLine = [&]() {
        while (i < text.size() && text[i] != '\n' && text[i] != '\r') ++i;
        lineBreak(i);
    };

    while (i < text.size()) {
        CsvRecord record;
        record.line = line;
        std::string field;
        bool broken = false;
        bool endOfRecord = false;
        while (!endOfRecord && !broken) {
            field.clear();
            if (i < text.size() && text[i] == '"') {
                const int startLine = line;
                const int startColumn = column(i);
                ++i;
                bool closed = false;
                while (i < text.size()) {
                    const char c = text[i];
                    if (c == '"') {
                        if (i + 1 < text.size() && text[i + 1] == '"') {
                            // A doubled quote stands for one: "a ""b""" in quotes reads as a "b".
                            field += '"';
                            i += 2;
                            continue;
                        }
                        ++i;
                        closed = true;
                        break;
                    }
                    if (c == '\r' || c == '\n') {
                        // A line break inside quotes is part of the text, written as \n.
                        lineBreak(i);
                        field += '\n';
                        continue;
                    }
                    field += c;
                    ++i;
                }
                // The search for the closing quote has used up the rest of the text, so the outer
                // loop ends too; the opening quote's place is what helps to find the mistake.
                if (!closed) {
                    doc.problems.push_back({startLine, startColumn, "a quoted field is never closed"});
                    broken = true;
                    break;
                }
                // For "ab"x,c at the start of a line this reports column 5, the x.
                if (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') {
                    doc.problems.push_back({line, column(i), "text after the closing quote of a field"});
                    broken = true;
                    skipLine();
                    break;
                }
            } else {
                // Unquoted: up to the next comma or line end; a quote inside is kept as it is.
                while (i < text.size() && text[i] != ',' && text[i] != '\r' && text[i] != '\n') field += text[i++];
            }
            record.fields.push_back(field);
            if (i < text.size() && text[i] == ',') {
                // Another field always follows a comma, even at the end of the line: a, gives two
                // fields, the second empty.
                ++i;
            } else {
                lineBreak(i);
                endOfRecord = true;
            }
        }
        if (broken) continue;
        // A line holding just "" counts as blank too, while a lone comma makes two fields and is
        // kept.
        const bool blank = record.fields.size() == 1 && record.fields[0].empty();
        if (!blank) doc.records.push_back(std::move(record));
    }
    return doc;
}

}  // namespace platform::localization
