#pragma once

#include <string_view>

namespace vufelor::files {

// What a file chosen as a parameter file plainly holds, judged from its name and bytes before it
// is read. The parameter file reader takes nearly any bytes, so an impedance curve or a note
// would otherwise open as a driver of nonsense numbers without a word.
enum class FileContent {
    NotText,       // plainly binary, a PDF or a picture (calc::IsPlainlyBinary): neither of the two
    ParameterFile, // a name line and single numbers, or anything that is not plainly otherwise
    Curve,         // an impedance curve: a .zma file, or many lines of two or three numbers
    NameOnly,      // no number at all after the name line (an empty file included)
};

// `fileName` is the path or the bare name; only its suffix counts.
FileContent JudgeFileContent(std::string_view fileName, std::string_view bytes);

} // namespace vufelor::files
