// Any bytes as a field's text, read with each decimal separator. A text is either rejected
// with the conversion message or gives a finite value; every double that a value rounds to is
// shown by NumberToText as a text that reads back to itself.

#include "property.h"
#include "shown_text.h"

#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "calc/utf8.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

using namespace vufelor::calc;
using vufelor::fuzz::ShownTextReadsBack;

namespace {

// A point, a comma, and a separator of more than one UTF-8 byte (the Arabic one).
constexpr char32_t Separators[] = {U'.', U',', U'\u066B'};

void CheckDouble(double d, char32_t separator) {
    if (std::isfinite(d)) {
        FUZZ_REQUIRE(ShownTextReadsBack(NumberToText(d, separator), separator));
    }
}

// The value, or nullopt when the text is rejected with exactly the conversion message.
std::optional<long double> Read(std::string_view text, char32_t separator) {
    try {
        return TextToNumber(text, separator);
    } catch (const Failure& failure) {
        const std::string message =
            "'" + std::string(text) + "' is not a valid floating point value";
        // what() is a C string: a text with a NUL byte is quoted up to it.
        FUZZ_REQUIRE(failure.what() == std::string_view(message.c_str()));
        return std::nullopt;
    }
}

bool StartsWithMinus(std::string_view text) {
    const std::size_t first = text.find_first_not_of(' ');
    return first != std::string_view::npos && text[first] == '-';
}

bool SameValue(const std::optional<long double>& a, const std::optional<long double>& b) {
    if (!a || !b) {
        return !a && !b;
    }
    return *a == *b && std::signbit(*a) == std::signbit(*b);
}

bool MentionsASeparator(std::string_view text) {
    for (const char32_t separator : Separators) {
        if (text.find(Utf8(separator)) != std::string_view::npos) {
            return true;
        }
    }
    return false;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::optional<long double> values[std::size(Separators)];
    for (std::size_t i = 0; i < std::size(Separators); ++i) {
        values[i] = Read(text, Separators[i]);
        if (values[i]) {
            // 1e499 is accepted: finite as an extended value, though not as a double.
            FUZZ_REQUIRE(std::isfinite(*values[i]));
            FUZZ_REQUIRE(std::signbit(*values[i]) == StartsWithMinus(text));
            CheckDouble(static_cast<double>(*values[i]), Separators[i]);
        }
    }
    // The separator matters only where it appears.
    if (!MentionsASeparator(text)) {
        FUZZ_REQUIRE(SameValue(values[0], values[1]) && SameValue(values[0], values[2]));
    }

    // The same bytes taken as a double reach every double, subnormals and extremes included.
    if (size >= sizeof(double)) {
        double d;
        std::memcpy(&d, data, sizeof d);
        for (const char32_t separator : Separators) {
            CheckDouble(d, separator);
        }
    }
    return 0;
}
