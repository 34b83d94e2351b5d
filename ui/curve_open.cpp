/*
 * Opens an impedance curve into the parameter fields and words what happened. CurveSession::Open
 * takes Re and, for a weighted curve, the mass from the fields, reads the file, hands the parsed
 * curve to workflow::CurveSession and writes the resulting numbers back through FillFields. The
 * helpers above it then turn the same outcome into notes, the sources of the numbers before the
 * checks. A sweep::CurveError on the way becomes a calc::Failure with Russian words.
 */
#include "ui/curve_open.h"

#include "calc/failure.h"
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "files/file_io.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "ui/curve_messages.h"

namespace vufelor::ui {
namespace {

using workflow::Source;

double TypedRe(const calc::FieldAccess& fields) {
    try {
        const long double re = calc::FieldNumber(fields, calc::field::Re);
        // NaN fails the comparisons and ends in the throw below, as zero and negative numbers do.
        // The upper bound keeps the long double within the range of double, so the cast cannot
        // overflow.
        if (re > 0 && re < 1e300) {
            return static_cast<double>(re);
        }
    } catch (const calc::Failure&) {
    }
    throw calc::Failure(CurveMessage(sweep::CurveError(sweep::CurveProblem::ReNotPositive)));
}

// 0 when the weight's field holds no usable number.
double TypedMass(const calc::FieldAccess& fields) {
    // A missing weight is no failure: a Failure from the field, zero, a negative number and
    // anything from 1e6 up all give 0, and the curve is still passed on with that.
    try {
        const long double mass = calc::FieldNumber(fields, calc::field::AddedMass);
        if (mass > 0 && mass < 1e6) {
            return static_cast<double>(mass);
        }
    } catch (const calc::Failure&) {
    }
    return 0.0;
}

constexpr auto& RatingWord = sweep::RussianRatingWord;

// "Подгонка модели хорошая", or "Совместная подгонка ..." when weighted curves are in the fit.
std::string FitWords(const sweep::ModelFit& fit) {
    return (fit.mms ? "Совместная подгонка " : "Подгонка модели ") + RatingWord(fit.rating);
}

// Fs, Rmax, F1, F2 and Z1k.
std::string FreeNote(const workflow::CurveOutcome& outcome) {
    // FittedModel and FitNotGood dereference outcome.fit, so they must come with a fit. The first
    // also needs fields.free, which Notes checks before calling.
    switch (outcome.freeSource) {
    case Source::FittedModel:
        return FitWords(*outcome.fit) + ": в поля занесены отсчёты подогнанной модели" +
               (outcome.fields.free->Z1k ? "; Z1k — такое, при котором L равна индуктивности "
                                           "подогнанной катушки на 1 кГц"
                                         : "");
    case Source::FitNotGood:
        return FitWords(*outcome.fit) + ": в поля занесены отсчёты по точкам кривой";
    case Source::NoFit:
    case Source::NoFreeCurve: // FsLoaded's reasons only
    case Source::FreeReadWithOtherRe:
    case Source::WeightNotTyped:
        break;
    }
    return "Модель не подогнана: в поля занесены отсчёты по точкам кривой";
}

std::string LoadedNote(const workflow::CurveOutcome& outcome) {
    // Only the first two sources quote a fit and need outcome.fit; the others name what was
    // lacking.
    switch (outcome.loadedSource) {
    case Source::FittedModel:
        return "Совместная подгонка " + RatingWord(outcome.fit->rating) +
               ": FsLoaded — резонанс подогнанной модели с грузом";
    case Source::FitNotGood:
        return "Совместная подгонка " + RatingWord(outcome.fit->rating) +
               ": FsLoaded — по пику кривой";
    case Source::NoFit:
        return "Совместная подгонка не удалась: FsLoaded — по пику кривой";
    case Source::NoFreeCurve:
        return "Кривая без груза не открыта: FsLoaded — по пику кривой";
    case Source::FreeReadWithOtherRe:
        return "Кривая без груза прочитана с другим Re, откройте её снова: FsLoaded — по пику "
               "кривой";
    case Source::WeightNotTyped:
        break;
    }
    return "Масса груза не введена: FsLoaded — по пику кривой";
}

// Each check that fails, worded; nothing for those that pass but Bl, which says the weights
// moved with the cone.
void CheckNotes(const workflow::CurveChecks& checks, double re, std::vector<std::string>& notes) {
    // The percentage is signed and negated for the case below Re, so -5 reads «на 5 % ниже». An
    // empty check adds no note.
    if (const auto& c = checks.re) {
        notes.push_back(
            c->below
                ? "Внимание: кривая опускается до " + CurveNumber(c->resistance) + " Ом на " +
                      CurveNumber(c->frequency) + " Гц, на " + CurveNumber(-c->percent, 2) +
                      " % ниже Re " + CurveNumber(re) + " Ом: проверьте Re и калибровку кривой"
                : "Внимание: сопротивление кривой нигде не опускается до Re " + CurveNumber(re) +
                      " Ом, наименьшее " + CurveNumber(c->resistance) + " Ом на " +
                      CurveNumber(c->frequency) + " Гц, на " + CurveNumber(c->percent, 2) +
                      " % выше: сопротивление добавляют провода, токовый резистор или "
                      "калибровка, либо Re измерено при другой температуре катушки");
    }
    for (const sweep::Comparison& c : checks.comparisons) {
        if (!c.agrees()) {
            notes.push_back("Внимание: " + c.name +
                            " по точкам кривой и по модели расходятся больше, чем объясняют "
                            "катушка и шум кривой: в кривой может быть второй резонанс или "
                            "ошибка измерения");
        }
    }
    // This check adds a note whether it passes or not. The spread is a fraction: 0.031 is shown as
    // «3,1 %», and the permitted limit is scaled the same way.
    if (const auto& bl = checks.forceFactor) {
        notes.push_back(
            bl->passes()
                ? "Bl по трём кривым без модели: " + CurveNumber(bl->median) +
                      " Тл·м, наклон по полосе " + CurveNumber(100 * bl->spread, 2) +
                      " %: грузы двигались вместе с диффузором"
                : "Внимание: Bl по трём кривым без модели меняется по полосе на " +
                      CurveNumber(100 * bl->spread, 2) + " % (допустимо " +
                      CurveNumber(100 * sweep::ForceFactorCheck::MaximumSpread, 2) +
                      " %): груз закреплён плохо или не по центру, масса введена неверно, или "
                      "уровень сигнала слишком велик");
    }
}

std::vector<std::string> Notes(const workflow::CurveOutcome& outcome, double re) {
    std::vector<std::string> notes;
    if (outcome.newDriver) {
        notes.push_back("Новая кривая без груза — новый динамик: прежние кривые убраны, масса "
                        "груза и FsLoaded очищены (введите массу до открытия кривой с грузом)");
    }
    // A source note is added only for fields that this outcome fills, so one opening can give both
    // notes, one or none.
    if (outcome.fields.free) {
        notes.push_back(FreeNote(outcome));
    }
    if (outcome.fields.fsLoaded) {
        notes.push_back(LoadedNote(outcome));
    }
    CheckNotes(outcome.checks, re, notes);
    return notes;
}

} // namespace

void CurveSession::Open(calc::FieldAccess& fields, const std::string& path, bool withWeight) {
    // Re comes first: without it the call ends before the file is read or session_ is touched.
    const double re = TypedRe(fields);
    const std::string text = files::ReadWholeFile(path);
    try {
        // No field is written until FillFields runs, so a curve that cannot be parsed or used
        // leaves them as they were. notes_ is replaced last and keeps its earlier lines on a
        // failure. What ReadWholeFile throws passes through unchanged, as it is called outside
        // this try.
        sweep::Curve curve = sweep::ReadCurve(text);
        const workflow::CurveOutcome& outcome =
            withWeight ? session_.OpenWeighted(std::move(curve), re, TypedMass(fields))
                       : session_.OpenFree(std::move(curve), re);
        workflow::FillFields(fields, outcome.fields);
        notes_ = Notes(outcome, re);
    } catch (const sweep::CurveError& error) {
        throw calc::Failure(CurveMessage(error));
    }
}

} // namespace vufelor::ui
