#pragma once
// A strict-enough CSV reader for string tables: UTF-8, an optional byte-order
// mark, LF / CRLF / CR line ends, fields in double quotes holding commas,
// doubled quotes and line breaks. A broken record is reported with the line
// it starts on and left out; the records around it still count.
#include <string>
#include <string_view>
#include <vector>

namespace platform::localization {

struct CsvRecord {
    int line = 0;  // 1-based line the record starts on
    std::vector<std::string> fields;
};

struct CsvProblem {
    int line = 0;
    int column = 0;  // 1-based, in bytes
    std::string message;
};

struct CsvDocument {
    std::vector<CsvRecord> records;  // blank lines are not records
    std::vector<CsvProblem> problems;
};

CsvDocument ParseCsv(std::string_view text);

}  // namespace platform::localization
