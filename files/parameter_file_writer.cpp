#include "files/file_number_text.h"
#include "files/model_name_bytes.h"
#include "files/parameter_file.h"

namespace vufelor {

std::string EncodeParameterFile(const SpeakerRecord& record) {
    constexpr std::string_view LineEnd = "\r\n"; // after every line, the last one too
    std::string bytes = ModelNameToFileBytes(record.ModelName);
    bytes += LineEnd;
    for (const double value :
         {record.Re, record.Fs, record.Rmax, record.Diameter, record.Z1k, record.F1, record.F2,
          record.AddedMass, record.FsLoaded, record.Qms, record.Qes, record.Qts, record.Sd,
          record.L, record.Cms, record.Vas, record.Mms, record.Mmd}) {
        bytes += FileNumberText(value);
        bytes += LineEnd;
    }
    return bytes;
}

} // namespace vufelor
