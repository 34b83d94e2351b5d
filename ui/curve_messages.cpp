/*
 * Turns curve errors and numbers into the Russian text of error boxes and curve notes.
 * CurveMessage takes the sentence for the problem from Words and puts the line number before it
 * when there is one. CurveNumber formats single values for notes that are worded elsewhere, and
 * nothing here keeps state.
 */
#include "ui/curve_messages.h"

#include <QLocale>

namespace vufelor::ui {

std::string CurveNumber(double value, int digits) {
    // 'g' counts significant digits, not decimals: 33.456 with 4 digits gives «33,46».
    return QLocale(QLocale::Russian).toString(value, 'g', digits).toStdString();
}

namespace {

using sweep::CurveProblem;

std::string Words(const sweep::CurveError& error) {
    const std::string& detail = error.detail();
    // There is no default label, so a compiler can warn when a new CurveProblem lacks its words;
    // the return after the switch covers a value outside the list. Words in lower case continue
    // the «Строка N: » prefix, those with a capital can stand alone.
    switch (error.problem()) {
    case CurveProblem::NotText:
        return NotTextMessage;
    case CurveProblem::NotANumber:
        return "«" + detail + "» не число (дробную часть отделяйте точкой)";
    case CurveProblem::WrongColumnCount:
        return "столбцов " + detail + ", а нужны частота, сопротивление и, если есть, фаза";
    case CurveProblem::DecimalCommaColumns:
        return "столбцов " + detail +
               ", а нужны частота, сопротивление и, если есть, фаза "
               "(дробная часть отделена запятой?)";
    case CurveProblem::ColumnCountChanges:
        return "столбцов " + detail + ", не столько, сколько в первой точке";
    case CurveProblem::NotFinite:
        return "число бесконечно или вне допустимых пределов";
    case CurveProblem::FrequencyNotAbove0:
        return "частота должна быть больше нуля";
    case CurveProblem::ImpedanceNotAbove0:
        return "сопротивление должно быть больше нуля";
    case CurveProblem::FrequencyNotRising:
        return "частота не возрастает";
    case CurveProblem::TooFewPoints:
        return "В кривой точек: " + detail + ", а нужно не меньше " +
               std::to_string(sweep::MinimumPoints);
    case CurveProblem::ReNotPositive:
        return "Сначала введите Re, сопротивление, измеренное омметром: по нему находятся "
               "резонанс, F1 и F2";
    case CurveProblem::PeakNotAboveRe:
        return "Кривая нигде не поднимается выше Re";
    case CurveProblem::PeakAtEnd:
        return "Пик сопротивления на краю кривой: резонанс вне измеренного диапазона";
    case CurveProblem::NoF1:
        return "Ниже резонанса кривая не опускается до R12: F1 вне измеренного диапазона";
    case CurveProblem::NoF2:
        return "Выше резонанса кривая не опускается до R12: F2 вне измеренного диапазона";
    case CurveProblem::FitFailed:
        return "Модель динамика не удалось подогнать к кривой";
    }
    return "Кривая не годится";
}

} // namespace

std::string CurveMessage(const sweep::CurveError& error) {
    const std::string words = Words(error);
    return error.line() > 0 ? "Строка " + std::to_string(error.line()) + ": " + words : words;
}

} // namespace vufelor::ui
