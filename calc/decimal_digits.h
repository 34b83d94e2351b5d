#pragma once

#include <array>

namespace vufelor::calc {

// A finite non-zero magnitude rounded to 15 significant digits, a 16th digit of 5 or more
// rounding up: value = 0.d1 d2 ... d15 × 10^exponent. Both the field texts and the parameter
// file's number texts are made from it.
struct DecimalDigits {
    std::array<char, 15> digits; // '0'..'9', digits[0] != '0'
    int exponent;
};

DecimalDigits RoundTo15Digits(double magnitude); // magnitude > 0 and finite

} // namespace vufelor::calc
