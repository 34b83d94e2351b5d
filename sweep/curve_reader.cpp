#include "sweep/curve_reader.h"

#include "sweep/curve_error.h"

#include <charconv>
#include <cmath>
#include <string>
#include <vector>

namespace vufelor::sweep {
namespace {

bool IsSeparator(char c) {
    return c == ' ' || c == '\t' || c == ',' || c == ';';
}

std::vector<std::string_view> Columns(std::string_view line) {
    std::vector<std::string_view> columns;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i]))
            ++i;
        if (i > start)
            columns.push_back(line.substr(start, i - start));
    }
    return columns;
}

double Number(std::string_view text, int line) {
    std::string_view digits = text;
    if (!digits.empty() && digits.front() == '+')
        digits.remove_prefix(1);
    double value = 0.0;
    const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
    if (error == std::errc::result_out_of_range)
        throw CurveError(CurveProblem::NotFinite, line);
    const bool signTwice = text.front() == '+' && !digits.empty() && digits.front() == '-';
    if (error != std::errc() || end != digits.data() + digits.size() || signTwice)
        throw CurveError(CurveProblem::NotANumber, line, std::string(text));
    if (!std::isfinite(value))
        throw CurveError(CurveProblem::NotFinite, line);
    return value;
}

bool IsComment(std::string_view line) {
    return line.empty() || line.front() == '*' || line.front() == '#' || line.front() == ';';
}

// A column-title line such as "Freq(Hz) Mag(Ohm) Phase(Deg)" or "\"f\",\"Z\"".
bool IsColumnTitle(std::string_view line) {
    const unsigned char c = static_cast<unsigned char>(line.front());
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '"' || c == '\'';
}

std::string_view WithoutMarginsAndCr(std::string_view line) {
    if (!line.empty() && line.back() == '\r')
        line.remove_suffix(1);
    while (!line.empty() && IsSeparator(line.front()))
        line.remove_prefix(1);
    while (!line.empty() && IsSeparator(line.back()))
        line.remove_suffix(1);
    return line;
}

} // namespace

Curve ReadCurve(std::string_view text) {
    if (text.starts_with("\xEF\xBB\xBF"))
        text.remove_prefix(3);

    Curve curve;
    std::size_t columnCount = 0;
    int lineNumber = 0;
    while (!text.empty()) {
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = WithoutMarginsAndCr(text.substr(0, end));
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);

        if (IsComment(line) || (curve.points.empty() && IsColumnTitle(line)))
            continue;
        const std::vector<std::string_view> columns = Columns(line);
        // A word among the numbers says more than a wrong count of columns.
        double values[3] = {};
        for (std::size_t i = 0; i < columns.size(); ++i) {
            const double value = Number(columns[i], lineNumber);
            if (i < 3)
                values[i] = value;
        }
        if (columns.size() < 2 || columns.size() > 3)
            throw CurveError(CurveProblem::WrongColumnCount, lineNumber,
                             std::to_string(columns.size()));
        if (columnCount != 0 && columns.size() != columnCount)
            throw CurveError(CurveProblem::ColumnCountChanges, lineNumber,
                             std::to_string(columns.size()));
        columnCount = columns.size();

        const CurvePoint point{values[0], values[1], values[2]};
        if (point.frequency <= 0)
            throw CurveError(CurveProblem::FrequencyNotAbove0, lineNumber);
        if (point.magnitude <= 0)
            throw CurveError(CurveProblem::ImpedanceNotAbove0, lineNumber);
        if (!curve.points.empty() && point.frequency <= curve.points.back().frequency)
            throw CurveError(CurveProblem::FrequencyNotRising, lineNumber);
        curve.points.push_back(point);
    }
    if (curve.points.size() < MinimumPoints)
        throw CurveError(CurveProblem::TooFewPoints, 0, std::to_string(curve.points.size()));
    curve.hasPhase = columnCount == 3;
    return curve;
}

} // namespace vufelor::sweep
