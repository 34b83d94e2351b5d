#pragma once

#include "calc/failure.h"
#include "calc/field_numbers.h"

#include <cmath>
#include <limits>
#include <string>

namespace vufelor::fuzz {

// A text that NumberToText showed reads back with TextToNumber to a value whose double shows
// the same text again, so a field that the user leaves untouched keeps its value across a step.
// The one exception is the top of the double range: 15 digits of the largest doubles round up
// to 1.79769313486232E308, which lies above every double; that text must still read back, as
// an extended value beyond the double range.
inline bool ShownTextReadsBack(const std::string& shown, char32_t separator) {
    long double back = 0;
    try {
        back = calc::TextToNumber(shown, separator);
    } catch (const calc::Failure&) {
        return false;
    }
    if (!std::isfinite(back)) {
        return false;
    }
    constexpr double Largest = std::numeric_limits<double>::max();
    const std::string top = calc::NumberToText(Largest, separator);
    if (shown == top || shown == "-" + top) {
        return std::fabs(back) > Largest;
    }
    return calc::NumberToText(static_cast<double>(back), separator) == shown;
}

} // namespace vufelor::fuzz
