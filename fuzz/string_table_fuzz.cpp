// A string table (CSV) as a translator might hand it back: every key the
// parser keeps must be readable in every locale.
#include <vector>

#include "FuzzSupport.h"
#include "platform/localization/StringTable.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::Scratch();
    std::vector<platform::localization::TableProblem> problems;
    static const std::vector<std::string> locales = {"en", "fr", "de", "es", "it", "tr"};
    const auto table = platform::localization::StringTable::Parse(fuzz::Text(data, size), "fuzz.csv", "fuzz",
                                                                  locales, problems);
    for (const std::string& key : table.keys()) {
        for (const std::string& locale : locales) table.Find(key, locale);
        table.LineOf(key);
    }
    return 0;
}
