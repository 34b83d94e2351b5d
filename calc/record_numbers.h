#pragma once

#include "calc/field_names.h"
#include "calc/speaker_record.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vufelor::calc {

// Where each number of the speaker record comes from and goes to. The file codec, the commands
// and the tests walk this table instead of listing the members again.
struct RecordNumber {
    std::string_view name; // the member's name, for messages
    double SpeakerRecord::*member;
    bool input;             // typed by the user; else a result of a step
    std::string_view field; // the control that shows it; empty when none does
    int fileLine;           // its number line in a parameter file, from 0; or NotInFile
};

inline constexpr int NotInFile = -1;

// In the order of the parameter file's number lines; the numbers that the file leaves out last.
inline constexpr std::array<RecordNumber, 21> RecordNumbers = {{
    {"Re", &SpeakerRecord::Re, true, field::Re, 0},
    {"Fs", &SpeakerRecord::Fs, true, field::Fs, 1},
    {"Rmax", &SpeakerRecord::Rmax, true, field::Rmax, 2},
    {"Diameter", &SpeakerRecord::Diameter, true, field::Diameter, 3},
    {"Z1k", &SpeakerRecord::Z1k, true, field::Z1k, 4},
    {"F1", &SpeakerRecord::F1, true, field::F1, 5},
    {"F2", &SpeakerRecord::F2, true, field::F2, 6},
    {"AddedMass", &SpeakerRecord::AddedMass, true, field::AddedMass, 7},
    {"FsLoaded", &SpeakerRecord::FsLoaded, true, field::FsLoaded, 8},
    {"Qms", &SpeakerRecord::Qms, false, field::Qms, 9},
    {"Qes", &SpeakerRecord::Qes, false, field::Qes, 10},
    {"Qts", &SpeakerRecord::Qts, false, field::Qts, 11},
    {"Sd", &SpeakerRecord::Sd, false, field::Sd, 12},
    {"L", &SpeakerRecord::L, false, field::L, 13},
    {"Cms", &SpeakerRecord::Cms, false, field::Cms, 14},
    {"Vas", &SpeakerRecord::Vas, false, field::Vas, 15},
    {"Mms", &SpeakerRecord::Mms, false, field::Mms, 16},
    {"Mmd", &SpeakerRecord::Mmd, false, field::Mmd, 17},
    {"R0", &SpeakerRecord::R0, false, {}, NotInFile},
    {"R12", &SpeakerRecord::R12, false, field::R12, NotInFile},
    {"X1k", &SpeakerRecord::X1k, false, {}, NotInFile},
}};

// The file's lines follow the table's order, so the codec can walk the table from the top.
constexpr bool FileLinesInTableOrder() {
    int next = 0;
    for (const RecordNumber& number : RecordNumbers) {
        if (number.fileLine != NotInFile && number.fileLine != next++) {
            return false;
        }
    }
    return true;
}
static_assert(FileLinesInTableOrder());

// A number added to the record and not to the table makes the record larger than this.
static_assert(sizeof(SpeakerRecord) == sizeof(std::string) + RecordNumbers.size() * sizeof(double),
              "every number of SpeakerRecord needs its entry in RecordNumbers");

// The inputs that a parameter file holds, in the order of their lines: what opening one gives.
inline constexpr auto FileInputs = [] {
    constexpr auto isFileInput = [](const RecordNumber& number) {
        return number.input && number.fileLine != NotInFile;
    };
    constexpr std::size_t count = [&] {
        std::size_t n = 0;
        for (const RecordNumber& number : RecordNumbers) {
            n += isFileInput(number) ? 1 : 0;
        }
        return n;
    }();
    std::array<RecordNumber, count> inputs{};
    std::size_t i = 0;
    for (const RecordNumber& number : RecordNumbers) {
        if (isFileInput(number)) {
            inputs[i++] = number;
        }
    }
    return inputs;
}();

// The entry of a member; a member missing from the table does not compile where this is used
// in a constant expression.
constexpr const RecordNumber& NumberOf(double SpeakerRecord::*member) {
    for (const RecordNumber& number : RecordNumbers) {
        if (number.member == member) {
            return number;
        }
    }
    throw std::invalid_argument("the speaker record has no such number");
}

} // namespace vufelor::calc
