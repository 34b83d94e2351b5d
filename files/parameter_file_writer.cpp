/*
 * Builds the whole file in memory, so a name that cannot be converted throws before any number is
 * formatted.
 */
#include "calc/record_numbers.h"
#include "files/file_number_text.h"
#include "files/model_name_bytes.h"
#include "files/parameter_file.h"

namespace vufelor::files {

std::string EncodeParameterFile(const calc::SpeakerRecord& record) {
    constexpr std::string_view LineEnd = "\r\n"; // after every line, the last one too
    std::string bytes = ModelNameToFileBytes(record.ModelName);
    bytes += LineEnd;
    for (const calc::RecordNumber& number : calc::RecordNumbers) {
        // fileLine only decides whether a number is written; its place follows from the table's
        // order.
        if (number.fileLine != calc::NotInFile) {
            bytes += FileNumberText(record.*number.member);
            bytes += LineEnd;
        }
    }
    return bytes;
}

} // namespace vufelor::files
