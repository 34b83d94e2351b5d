#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <string>
#include <string_view>

namespace vufelor::files {

// The whole file: the name line, then the record's numbers that have a file line (the nine
// inputs and nine results, see RecordNumbers) as number texts, every line ending in CR LF. Throws
// Failure for a model name that the name line cannot hold.
std::string EncodeParameterFile(const calc::SpeakerRecord& record);

// The name line and the nine inputs of a file's bytes, in a record whose results stay 0: the
// results that follow the inputs in the file are for its human reader and are never read. Throws
// Failure("Invalid numeric input") or Failure("Floating point overflow") for the first input that
// cannot be read.
calc::SpeakerRecord DecodeParameterFile(std::string_view bytes);

// Puts what a file gave into the record: the model name and the nine inputs; the results stay.
void RecordInputs(calc::SpeakerRecord& record, const calc::SpeakerRecord& opened);

// Shows the model name and the nine inputs of a record in their fields, as "Открыть" shows them.
void ShowInputs(const calc::SpeakerRecord& inputs, calc::FieldAccess& fields);

} // namespace vufelor::files
