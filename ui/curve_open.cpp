#include "ui/curve_open.h"

#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "files/file_io.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/reading_fields.h"
#include "sweep/readings.h"
#include "ui/curve_messages.h"

namespace vufelor {
namespace {

double TypedRe(const FieldAccess& fields) {
    try {
        const long double re = FieldNumber(fields, field::Re);
        if (re > 0 && re < 1e300)
            return static_cast<double>(re);
    } catch (const Failure&) {
    }
    throw Failure(CurveMessage(sweep::CurveError(sweep::CurveProblem::ReNotPositive)));
}

} // namespace

void OpenCurve(FieldAccess& fields, const std::string& path, bool withWeight) {
    const double re = TypedRe(fields);
    const std::string text = ReadWholeFile(path);
    try {
        const sweep::Curve curve = sweep::ReadCurve(text);
        if (withWeight)
            sweep::FillLoadedResonance(fields, sweep::FindResonance(curve, re));
        else
            sweep::FillReadings(fields, sweep::FindReadings(curve, re));
    } catch (const sweep::CurveError& error) {
        throw Failure(CurveMessage(error));
    }
}

} // namespace vufelor
