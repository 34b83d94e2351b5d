#pragma once

#include <stdexcept>
#include <string>

namespace vufelor::sweep {

// Why a curve cannot be used. Each front end words it in its own language; what() is English.
enum class CurveProblem {
    NotText,             // the file is plainly binary (a PDF, a picture): no line is read
    NotANumber,          // line: a column that is not a number (detail: the text)
    WrongColumnCount,    // line: not 2 or 3 columns (detail: how many)
    DecimalCommaColumns, // line: as WrongColumnCount, with commas that may be decimal marks
    ColumnCountChanges,  // line: other than the first point's count (detail: how many)
    NotFinite,           // line: an infinite or NaN value
    FrequencyNotAbove0,  // line
    ImpedanceNotAbove0,  // line
    FrequencyNotRising,  // line
    TooFewPoints,        // detail: how many there are
    ReNotPositive,       // the ohmmeter's Re is missing, zero or negative
    PeakNotAboveRe,      // the curve never rises above Re
    PeakAtEnd,           // the highest point is the first or the last: no resonance inside
    NoF1,                // the curve does not fall to R12 below the peak
    NoF2,                // nor above it
    FitFailed,           // the model fit gave no usable parameters
};

class CurveError : public std::runtime_error {
public:
    CurveError(CurveProblem problem, int line = 0, std::string detail = {});

    CurveProblem problem() const { return problem_; }
    int line() const { return line_; } // 1-based; 0 when no line is at fault
    const std::string& detail() const { return detail_; }

private:
    CurveProblem problem_;
    int line_;
    std::string detail_;
};

// The least number of points a curve must have.
inline constexpr int MinimumPoints = 10;

} // namespace vufelor::sweep
