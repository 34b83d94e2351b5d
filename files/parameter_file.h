#pragma once

#include "calc/speaker_record.h"

#include <string>
#include <string_view>

namespace vufelor {

// What a parameter file gives back: the model name and the nine measured inputs. The results
// that follow them in the file are for the file's human reader and are never read.
struct ParameterFileInputs {
    std::string ModelName; // UTF-8
    double Re = 0.0;
    double Fs = 0.0;
    double Rmax = 0.0;
    double Diameter = 0.0;
    double Z1k = 0.0;
    double F1 = 0.0;
    double F2 = 0.0;
    double AddedMass = 0.0;
    double FsLoaded = 0.0;
};

// The whole file: the name line, then the nine inputs and the nine results as number texts,
// every line ending in CR LF. Throws Failure for a model name that the name line cannot hold.
std::string EncodeParameterFile(const SpeakerRecord& record);

// The name line and the nine inputs of a file's bytes. Throws Failure("Invalid numeric input")
// or Failure("Floating point overflow") for the first input that cannot be read.
ParameterFileInputs DecodeParameterFile(std::string_view bytes);

// Puts what a file gave into the record: the model name and the nine inputs; the results stay.
void RecordInputs(SpeakerRecord& record, const ParameterFileInputs& inputs);

} // namespace vufelor
