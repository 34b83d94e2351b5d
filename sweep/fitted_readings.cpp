#include "sweep/fitted_readings.h"

#include "calc/step_formulas.h"

#include <cmath>

namespace vufelor::sweep {

CurveReadings FittedReadings(const ModelFit& fit, std::optional<double> measuredZ1k) {
    const DriverModel& m = fit.model;
    CurveReadings r;
    r.Fs = m.Fs;
    r.Rmax = m.Re + m.Res;
    r.R12 = std::sqrt(m.Re * r.Rmax);
    // For Re + Res/(1 + j·Qms·(f/Fs − Fs/f)) the hand method's Qms = √(Rmax/Re)·Fs/(F2 − F1) is
    // exact, and F1·F2 = Fs².
    const double width = std::sqrt(r.Rmax / m.Re) * m.Fs / m.Qms; // F2 − F1
    const double half = width / 2;
    // √(Fs² + half²) − half, written so that neither a square nor the difference can overflow
    // or cancel.
    r.F1 = m.Fs * (m.Fs / (std::hypot(m.Fs, half) + half));
    r.F2 = r.F1 + width;
    if (measuredZ1k) {
        r.Z1k = static_cast<double>(calc::formula::Z1kForL(InductanceAt1kHzMillihenry(m), m.Re));
    }
    return r;
}

bool FitGoodForFields(const ModelFit& fit) {
    return fit.rating == FitRating::Excellent || fit.rating == FitRating::Good;
}

} // namespace vufelor::sweep
