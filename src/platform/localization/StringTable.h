#pragma once
// One string table: a CSV file in assets/strings/ named after the table
// ("Game.csv" is table "Game"). Row 1 is the header: "key", then one locale
// code per column. Every further row is a key and its text in each locale.
// Problems are reported with file and line; the rows they affect are left
// out, and everything else in the file still loads.
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::localization {

struct TableProblem {
    std::string file;
    int line = 0;
    std::string message;
    std::string ToString() const;  // "file:line: message"
};

class StringTable {
public:
    std::string name;
    std::string file;

    // Locale codes with a column, in column order.
    const std::vector<std::string>& locales() const { return locales_; }
    bool HasLocale(std::string_view code) const;
    bool Contains(std::string_view key) const { return entries_.find(key) != entries_.end(); }
    // The text of `key` in `locale`; nullopt when the key is not there, an
    // empty string when that cell is empty (or the table has no such column).
    std::optional<std::string> Find(std::string_view key, std::string_view locale) const;
    // Keys in file order.
    const std::vector<std::string>& keys() const { return order_; }
    int LineOf(std::string_view key) const;

    // `knownLocales`: the project's locales; a column for any other code is
    // reported and ignored. Empty: every column counts.
    static StringTable Parse(std::string_view text, const std::string& file, const std::string& name,
                             const std::vector<std::string>& knownLocales,
                             std::vector<TableProblem>& problems);

private:
    struct Entry {
        int line = 0;
        std::vector<std::string> texts;  // by locales_ position
    };
    std::vector<std::string> locales_;
    std::map<std::string, Entry, std::less<>> entries_;
    std::vector<std::string> order_;
};

}  // namespace platform::localization
