/*
 * Parses exported text into a checked impedance curve. ReadCurve takes the text line by line, in
 * two phases: until a line reads as a point, lines are skipped as header; from then on a line that
 * is neither blank nor a comment must be a valid point, or CurveError is thrown. The first point
 * fixes the decimal mark and the column count for the rest. The unit of the phase is settled last,
 * because it may depend on all the points.
 */
#include "sweep/curve_reader.h"

#include "calc/binary_file.h"
#include "sweep/curve_error.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>
#include <string>
#include <vector>

namespace vufelor::sweep {
namespace {

// How the numbers of a line are written.
enum class Mark { Point, Comma };

// With decimal commas a comma belongs to the number, so only spaces, tabs and semicolons separate.
bool IsSeparator(char c, Mark mark) {
    return c == ' ' || c == '\t' || c == ';' || (c == ',' && mark == Mark::Point);
}

// A run of separators counts as one, so no column is ever empty: "20; 6.1" gives two columns.
std::vector<std::string_view> Columns(std::string_view line, Mark mark) {
    std::vector<std::string_view> columns;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && IsSeparator(line[i], mark)) {
            ++i;
        }
        const std::size_t start = i;
        while (i < line.size() && !IsSeparator(line[i], mark)) {
            ++i;
        }
        if (i > start) {
            columns.push_back(line.substr(start, i - start));
        }
    }
    return columns;
}

// Expects non-empty text, as Columns delivers it. std::from_chars ignores the locale and takes
// only a point, hence the replaced commas; it also refuses a leading plus, which is removed first.
double Number(std::string_view text, Mark mark, int line) {
    std::string digits(text);
    if (mark == Mark::Comma) {
        std::replace(digits.begin(), digits.end(), ',', '.');
    }
    std::string_view unsigned_ = digits;
    if (!unsigned_.empty() && unsigned_.front() == '+') {
        unsigned_.remove_prefix(1);
    }
    double value = 0.0;
    const auto [end, error] =
        std::from_chars(unsigned_.data(), unsigned_.data() + unsigned_.size(), value);
    // std::from_chars leaves value untouched in this case, so 1e999 has to be caught by the error
    // code and not by the isfinite test below.
    if (error == std::errc::result_out_of_range) {
        throw CurveError(CurveProblem::NotFinite, line);
    }
    // With the plus removed, "+-5" would otherwise pass as -5.
    const bool signTwice = text.front() == '+' && !unsigned_.empty() && unsigned_.front() == '-';
    // Parsing stops at the first character that does not fit, so "12abc" yields 12 with end short
    // of the text; the comparison rejects it.
    if (error != std::errc() || end != unsigned_.data() + unsigned_.size() || signTwice) {
        throw CurveError(CurveProblem::NotANumber, line, std::string(text));
    }
    // std::from_chars accepts "inf" and "nan" as numbers.
    if (!std::isfinite(value)) {
        throw CurveError(CurveProblem::NotFinite, line);
    }
    return value;
}

// The numbers of a point's line. Throws CurveError when a column is not a number or their count
// is not 2 or 3.
std::vector<double> PointValues(std::string_view line, Mark mark, int lineNumber) {
    const std::vector<std::string_view> columns = Columns(line, mark);
    // A word among the numbers says more than a wrong count of columns.
    std::vector<double> values;
    for (const std::string_view column : columns) {
        values.push_back(Number(column, mark, lineNumber));
    }
    if (columns.size() < 2 || columns.size() > 3) {
        // "1,5" read as two numbers: commas that were meant as decimal marks.
        const bool commas = mark == Mark::Point && line.find(',') != std::string_view::npos;
        // "20,5;6,1;30,2" splits into six columns when commas separate, which earns the hint about
        // decimal commas.
        throw CurveError(commas ? CurveProblem::DecimalCommaColumns
                                : CurveProblem::WrongColumnCount,
                         lineNumber, std::to_string(columns.size()));
    }
    return values;
}

bool IsComment(std::string_view line) {
    return line.empty() || line.front() == '*' || line.front() == '#' || line.front() == ';';
}

std::string_view WithoutMarginsAndCr(std::string_view line) {
    // The CR goes first: it is no separator, and would shield any separators before it from the
    // trimming below.
    if (!line.empty() && line.back() == '\r') {
        line.remove_suffix(1);
    }
    while (!line.empty() && IsSeparator(line.front(), Mark::Point)) {
        line.remove_prefix(1);
    }
    while (!line.empty() && IsSeparator(line.back(), Mark::Point)) {
        line.remove_suffix(1);
    }
    return line;
}

// A column title such as "Z_rad" or "Phase(rad)".
bool TitlesRadians(std::string_view title) {
    std::string lower(title);
    // std::tolower is undefined for negative values, so each char passes through unsigned char.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return lower.find("rad") != std::string::npos;
}

// Every phase within ±(π/2 + margin) while |Z| has a resonance: a driver's phase in degrees
// would swing by tens of degrees there.
bool LooksLikeRadians(const Curve& curve) {
    constexpr double Margin = 0.1;
    double lowest = INFINITY, highest = 0.0, widest = 0.0;
    for (const CurvePoint& p : curve.points) {
        lowest = std::min(lowest, p.magnitude);
        highest = std::max(highest, p.magnitude);
        widest = std::max(widest, std::abs(p.phase));
    }
    // A phase column of zeros is left alone, as it has no unit to find. With a lowest |Z| of 6 ohm
    // the highest must reach 9 ohm, and no phase may exceed about 1.67.
    return widest > 0 && widest <= std::numbers::pi / 2 + Margin && highest >= 1.5 * lowest;
}

// The first point's line decides how all numbers are written: with points, or failing that
// with decimal commas. Empty when it is no point in either way (a header line).
std::optional<Mark> MarkOfFirstPoint(std::string_view line, int lineNumber) {
    // Point is tried first and wins when both would do. "20,5 6,1" is four columns with points but
    // two numbers with decimal commas, so it settles on Comma. Without a comma in the line both
    // readings are the same, and the second try is skipped.
    for (const Mark mark : {Mark::Point, Mark::Comma}) {
        if (mark == Mark::Comma && line.find(',') == std::string_view::npos) {
            break;
        }
        try {
            (void)PointValues(line, mark, lineNumber);
            return mark;
        } catch (const CurveError&) {
        }
    }
    return std::nullopt;
}

} // namespace

Curve ReadCurve(std::string_view text) {
    if (calc::IsPlainlyBinary(text)) {
        throw CurveError(CurveProblem::NotText);
    }
    // The mark would otherwise stick to the first line and keep its first number from being read.
    if (text.starts_with("\xEF\xBB\xBF")) {
        text.remove_prefix(3);
    }

    Curve curve;
    std::size_t columnCount = 0;
    Mark mark = Mark::Point;
    std::string_view lastTitle; // the header's last line, comments included
    // A header line that is all numbers, only not 2 or 3 of them: if no point ever follows,
    // that is what the file did wrong.
    std::optional<CurveError> numbersInHeader;
    int lineNumber = 0;
    while (!text.empty()) {
        // Blank lines and comments count too, so the number in an error matches the line in the
        // file.
        ++lineNumber;
        const std::size_t end = text.find('\n');
        const std::string_view line = WithoutMarginsAndCr(text.substr(0, end));
        // A last line without a line feed uses up the text, which ends the loop.
        text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
        if (line.empty()) {
            continue;
        }

        if (curve.points.empty()) {
            if (IsComment(line)) {
                lastTitle = line;
                continue;
            }
            const std::optional<Mark> first = MarkOfFirstPoint(line, lineNumber);
            if (!first) {
                ++curve.skippedLines;
                lastTitle = line;
                if (!numbersInHeader) {
                    try {
                        (void)PointValues(line, Mark::Point, lineNumber);
                    } catch (const CurveError& error) {
                        // NotANumber means ordinary title text. What is left is a line such as "20
                        // 6 30 1", kept with its own line number; only the first such line is
                        // remembered.
                        if (error.problem() != CurveProblem::NotANumber) {
                            numbersInHeader = error;
                        }
                    }
                }
                continue;
            }
            // From here on the mark is fixed, and a line that does not read as a point throws
            // instead of being skipped.
            mark = *first;
        } else if (IsComment(line)) {
            continue;
        }

        // The first point's line has already passed this parse with the same mark. Signs are not
        // part of that test, so "0 6" is taken as the first point and then rejected below, not
        // skipped as header.
        const std::vector<double> values = PointValues(line, mark, lineNumber);
        if (columnCount != 0 && values.size() != columnCount) {
            throw CurveError(CurveProblem::ColumnCountChanges, lineNumber,
                             std::to_string(values.size()));
        }
        columnCount = values.size();

        const CurvePoint point{values[0], values[1], values.size() > 2 ? values[2] : 0.0};
        if (point.frequency <= 0) {
            throw CurveError(CurveProblem::FrequencyNotAbove0, lineNumber);
        }
        if (point.magnitude <= 0) {
            throw CurveError(CurveProblem::ImpedanceNotAbove0, lineNumber);
        }
        // A repeated frequency is rejected as well, which keeps the frequencies strictly
        // increasing.
        if (!curve.points.empty() && point.frequency <= curve.points.back().frequency) {
            throw CurveError(CurveProblem::FrequencyNotRising, lineNumber);
        }
        curve.points.push_back(point);
    }
    // Comes before the count of points, since it names a line while TooFewPoints could only report
    // 0 points.
    if (curve.points.empty() && numbersInHeader) {
        throw *numbersInHeader;
    }
    if (curve.points.size() < MinimumPoints) {
        throw CurveError(CurveProblem::TooFewPoints, 0, std::to_string(curve.points.size()));
    }
    curve.hasPhase = columnCount == 3;
    curve.decimalComma = mark == Mark::Comma;
    if (curve.hasPhase) {
        // The title takes precedence over the range test. Both are settled before the conversion,
        // because the range test needs the phases as written; 1.57 then becomes about 90 degrees.
        if (TitlesRadians(lastTitle)) {
            curve.radians = RadiansBecause::ColumnTitle;
        } else if (LooksLikeRadians(curve)) {
            curve.radians = RadiansBecause::Range;
        }
        if (curve.radians != RadiansBecause::No) {
            for (CurvePoint& p : curve.points) {
                p.phase *= 180 / std::numbers::pi;
            }
        }
    }
    return curve;
}

} // namespace vufelor::sweep
