/*
 * Turns CSV text into a string table in one pass and answers lookups by key and locale. Parse
 * reads the header first to decide which column feeds which locale, then files each row's cells
 * under its key at those positions, so locales_ must be complete before the first row is stored.
 * Find relies on the same positions. Faults in the text are appended to the caller's list instead
 * of stopping the load.
 */
#include "platform/localization/StringTable.h"

#include <algorithm>
#include <cctype>

#include "platform/localization/Csv.h"

namespace platform::localization {

namespace {

std::string Trim(std::string_view s) {
    std::size_t a = 0, b = s.size();
    while (a < b && std::isspace(static_cast<unsigned char>(s[a]))) ++a;
    while (b > a && std::isspace(static_cast<unsigned char>(s[b - 1]))) --b;
    return std::string(s.substr(a, b - a));
}

// Works byte by byte with the C library's tolower; the cast to unsigned char is needed because a
// negative char is not a valid argument.
std::string Lower(std::string s) {
    for (char& c : s) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

}  // namespace

std::string TableProblem::ToString() const {
    // With no file name the message stands alone; a line of 0 means the problem belongs to the
    // whole file, so no number is printed.
    if (file.empty()) return message;
    return line > 0 ? file + ":" + std::to_string(line) + ": " + message : file + ": " + message;
}

bool StringTable::HasLocale(std::string_view code) const {
    return std::find(locales_.begin(), locales_.end(), code) != locales_.end();
}

// The column's index in locales_ is also the index into the entry's texts. The key is looked up
// first, so a missing key gives nullopt whatever the locale.
std::optional<std::string> StringTable::Find(std::string_view key, std::string_view locale) const {
    auto it = entries_.find(key);
    if (it == entries_.end()) return std::nullopt;
    auto col = std::find(locales_.begin(), locales_.end(), locale);
    if (col == locales_.end()) return std::string();
    return it->second.texts[static_cast<std::size_t>(col - locales_.begin())];
}

// Gives 0 for a key that is not in the table.
int StringTable::LineOf(std::string_view key) const {
    auto it = entries_.find(key);
    return it == entries_.end() ? 0 : it->second.line;
}

StringTable StringTable::Parse(std::string_view text, const std::string& file, const std::string& name,
                               const std::vector<std::string>& knownLocales,
                               std::vector<TableProblem>& problems) {
    StringTable table;
    table.name = name;
    table.file = file;
    CsvDocument doc = ParseCsv(text);
    for (const auto& p : doc.problems)
        problems.push_back({file, p.line, p.message + " (column " + std::to_string(p.column) + "); the row was left out"});
    if (doc.records.empty()) {
        problems.push_back({file, 0, "the table is empty; it needs a header row \"key,<locale>,...\""});
        return table;
    }

    const CsvRecord& header = doc.records[0];
    if (Lower(Trim(header.fields[0])) != "key")
        problems.push_back({file, header.line,
                            "the first column should be headed \"key\", not \"" + header.fields[0] + "\""});
    // Which header column feeds which locale; -1 for ignored columns.
    std::vector<int> columnLocale(header.fields.size(), -1);
    // Starts at 1 because column 0 holds the keys. Kept locales are numbered without gaps: for
    // "key,en,xx,de" with only en and de known, columnLocale becomes -1, 0, -1, 1 and locales_
    // becomes en, de.
    for (std::size_t c = 1; c < header.fields.size(); ++c) {
        const std::string code = Trim(header.fields[c]);
        if (code.empty()) {
            problems.push_back({file, header.line, "column " + std::to_string(c + 1) + " has no locale code; it is ignored"});
        } else if (!knownLocales.empty() &&
                   std::find(knownLocales.begin(), knownLocales.end(), code) == knownLocales.end()) {
            problems.push_back({file, header.line, "unknown locale '" + code + "' in column " + std::to_string(c + 1) +
                                                       "; it is ignored"});
        } else if (table.HasLocale(code)) {
            problems.push_back({file, header.line, "locale '" + code + "' has two columns; the second is ignored"});
        } else {
            columnLocale[c] = static_cast<int>(table.locales_.size());
            table.locales_.push_back(code);
        }
    }

    for (std::size_t r = 1; r < doc.records.size(); ++r) {
        const CsvRecord& row = doc.records[r];
        const std::string key = Trim(row.fields[0]);
        // Tested before the field count, so a note may hold any number of commas without being
        // reported.
        if (!key.empty() && key[0] == '#') continue;  // a translator's note
        // Later code indexes columnLocale by the row's own columns, so the two lengths must match.
        // An ignored column still counts here.
        if (row.fields.size() != header.fields.size()) {
            problems.push_back({file, row.line,
                                std::to_string(row.fields.size()) + " fields where the header has " +
                                    std::to_string(header.fields.size()) + "; the row" +
                                    (key.empty() ? std::string() : " '" + key + "'") + " was left out"});
            continue;
        }
        if (key.empty()) {
            problems.push_back({file, row.line, "a row without a key was left out"});
            continue;
        }
        // The test comes before any storing, so a repeated key changes neither entries_ nor
        // order_, and order_ holds each key once.
        if (auto it = table.entries_.find(key); it != table.entries_.end()) {
            problems.push_back({file, row.line, "key '" + key + "' is already on line " +
                                                    std::to_string(it->second.line) + "; the first one is kept"});
            continue;
        }
        Entry entry;
        entry.line = row.line;
        // One slot per kept locale, which lets Find index without a range check. Cells are copied
        // untrimmed, unlike keys and locale codes, so spaces around a text survive.
        entry.texts.resize(table.locales_.size());
        for (std::size_t c = 1; c < row.fields.size(); ++c)
            if (columnLocale[c] >= 0) entry.texts[static_cast<std::size_t>(columnLocale[c])] = row.fields[c];
        table.entries_.emplace(key, std::move(entry));
        table.order_.push_back(key);
    }
    return table;
}

}  // namespace platform::localization
