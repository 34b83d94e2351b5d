/*
 * Turns a curve problem into the English text that what() returns. The constructor composes the
 * whole message once, from the problem's wording, the detail and the line, and keeps the three
 * parts as well, so that a caller can word the problem itself.
 */
#include "sweep/curve_error.h"

#include <utility>

namespace vufelor::sweep {
namespace {

// The detail goes in as given, so whoever throws must pass what the wording expects: the offending
// text for NotANumber, a count for the column and point problems. The other wordings ignore it.
std::string Words(CurveProblem problem, const std::string& detail) {
    switch (problem) {
    case CurveProblem::NotText:
        return "the file is not text (a PDF, a picture or another binary file): it is neither a "
               "curve nor a parameter file";
    case CurveProblem::NotANumber:
        return "'" + detail + "' is not a number";
    case CurveProblem::WrongColumnCount:
        return detail + " column(s); expected frequency, impedance and optionally phase";
    case CurveProblem::DecimalCommaColumns:
        return detail + " column(s); expected frequency, impedance and optionally phase "
                        "(decimal comma?)";
    case CurveProblem::ColumnCountChanges:
        return detail + " column(s), unlike the first point";
    case CurveProblem::NotFinite:
        return "a value is infinite or not a number";
    case CurveProblem::FrequencyNotAbove0:
        return "the frequency must be above zero";
    case CurveProblem::ImpedanceNotAbove0:
        return "the impedance must be above zero";
    case CurveProblem::FrequencyNotRising:
        return "the frequency does not increase";
    case CurveProblem::TooFewPoints:
        return "the curve has " + detail + " point(s); at least " + std::to_string(MinimumPoints) +
               " are needed";
    case CurveProblem::ReNotPositive:
        return "Re must be above zero";
    case CurveProblem::PeakNotAboveRe:
        return "the curve never rises above Re";
    case CurveProblem::PeakAtEnd:
        return "the impedance peak is at an end of the curve: the resonance is not inside it";
    case CurveProblem::NoF1:
        return "the curve does not fall to R12 below the resonance: F1 is not inside it";
    case CurveProblem::NoF2:
        return "the curve does not fall to R12 above the resonance: F2 is not inside it";
    case CurveProblem::FitFailed:
        return "the model fit did not converge to usable parameters";
    }
    // Reached only by a value outside the enumeration, since every enumerator returns above.
    return "unknown problem";
}

std::string Message(CurveProblem problem, int line, const std::string& detail) {
    const std::string words = Words(problem, detail);
    return line > 0 ? "line " + std::to_string(line) + ": " + words : words;
}

} // namespace

// The base class is initialised before the members, so Message reads the detail before it is moved
// into detail_.
CurveError::CurveError(CurveProblem problem, int line, std::string detail)
    : std::runtime_error(Message(problem, line, detail)), problem_(problem), line_(line),
      detail_(std::move(detail)) {}

} // namespace vufelor::sweep
