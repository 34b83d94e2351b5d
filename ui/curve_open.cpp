#include "ui/curve_open.h"

#include "calc/failure.h"
#include "calc/field_numbers.h"
#include "files/file_io.h"
#include "sweep/curve_error.h"
#include "sweep/curve_reader.h"
#include "sweep/fitted_readings.h"
#include "sweep/reading_fields.h"
#include "ui/curve_messages.h"

namespace vufelor::ui {
namespace {

double TypedRe(const calc::FieldAccess& fields) {
    try {
        const long double re = calc::FieldNumber(fields, calc::field::Re);
        if (re > 0 && re < 1e300)
            return static_cast<double>(re);
    } catch (const calc::Failure&) {
    }
    throw calc::Failure(CurveMessage(sweep::CurveError(sweep::CurveProblem::ReNotPositive)));
}

// 0 when the weight's field holds no usable number.
double TypedMass(const calc::FieldAccess& fields) {
    try {
        const long double mass = calc::FieldNumber(fields, calc::field::AddedMass);
        if (mass > 0 && mass < 1e6)
            return static_cast<double>(mass);
    } catch (const calc::Failure&) {
    }
    return 0.0;
}

std::optional<sweep::ModelFit> TryFit(const sweep::Curve& free,
                                      const sweep::CurveReadings& readings, double re,
                                      const std::vector<sweep::WeightedCurve>& weighted) {
    try {
        return sweep::FitModel(free, readings, re, weighted);
    } catch (const sweep::CurveError&) {
        return std::nullopt;
    }
}

constexpr auto& RatingWord = sweep::RussianRatingWord;

} // namespace

void CurveSession::Open(calc::FieldAccess& fields, const std::string& path, bool withWeight) {
    const double re = TypedRe(fields);
    const std::string text = files::ReadWholeFile(path);
    try {
        sweep::Curve curve = sweep::ReadCurve(text);
        if (withWeight)
            OpenWeighted(fields, std::move(curve), re, TypedMass(fields));
        else
            OpenFree(fields, std::move(curve), re);
    } catch (const sweep::CurveError& error) {
        throw calc::Failure(CurveMessage(error));
    }
}

void CurveSession::OpenFree(calc::FieldAccess& fields, sweep::Curve curve, double re) {
    const sweep::CurveReadings readings = sweep::FindReadings(curve, re);
    CurveView view;
    view.fit = TryFit(curve, readings, re, {});
    if (view.fit && sweep::FitGoodForFields(*view.fit)) {
        sweep::FillReadings(fields, sweep::FittedReadings(*view.fit, readings.Z1k));
        view.note = "Подгонка модели " + RatingWord(view.fit->rating) +
                    ": в поля занесены отсчёты подогнанной модели";
    } else {
        sweep::FillReadings(fields, readings);
        view.note = view.fit ? "Подгонка модели " + RatingWord(view.fit->rating) +
                                   ": в поля занесены отсчёты по точкам кривой"
                             : "Модель не подогнана: в поля занесены отсчёты по точкам кривой";
    }
    view.free = std::move(curve);
    view.readings = readings;
    view_ = std::move(view);
    re_ = re;
}

void CurveSession::OpenWeighted(calc::FieldAccess& fields, sweep::Curve curve, double re,
                                double mass) {
    const sweep::CurveReadings peak = sweep::FindResonance(curve, re);
    CurveView view = view_;
    if (!view.free || re != re_) {
        view = CurveView{};
        re_ = re;
    }
    view.weighted.push_back(std::move(curve));
    view.masses.push_back(mass);
    // Only the latest weighted curve with the free one: the fields hold one weight.
    std::optional<sweep::ModelFit> joint;
    if (view.free && mass > 0)
        joint = TryFit(*view.free, *view.readings, re, {{&view.weighted.back(), mass}});
    if (joint && sweep::FitGoodForFields(*joint)) {
        calc::ShowNumber(fields, calc::field::FsLoaded, joint->loadedFs.front());
        view.note = "Совместная подгонка " + RatingWord(joint->rating) +
                    ": FsLoaded — резонанс подогнанной модели с грузом";
        view.fit = std::move(joint);
    } else {
        sweep::FillLoadedResonance(fields, peak);
        view.note = !view.free ? "Кривая без груза не открыта: FsLoaded — по пику кривой"
                    : mass > 0
                        ? "Совместная подгонка " +
                              (joint ? RatingWord(joint->rating) : std::string("не удалась")) +
                              ": FsLoaded — по пику кривой"
                        : "Масса груза не введена: FsLoaded — по пику кривой";
        if (joint)
            view.fit = std::move(joint);
    }
    view_ = std::move(view);
}

} // namespace vufelor::ui
