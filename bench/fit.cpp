// The model fit of a 2,000-point curve, timed; writes the curve, the start and the result for
// fit_scipy.py, which fits the same model to the same data with scipy.
//
//   bench_fit OUT_FOLDER [ROUNDS]
#include "calc/number_text.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <algorithm>
#include <cmath>
#include <complex>
#include <fstream>
#include <numbers>
#include <random>
#include <string>
#include <vector>

#include <time.h>

using namespace vufelor::sweep;
using vufelor::calc::ExactText;

namespace {

// A 6.5" mid-woofer measured from 10 Hz to 20 kHz, 2,000 points, with 1 % noise (seeded).
Curve MeasuredCurve() {
    const DriverModel driver = ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0.48);
    std::mt19937 random(7);
    std::normal_distribution<double> scatter(0.0, 0.01);
    Curve curve;
    curve.hasPhase = true;
    for (int i = 0; i < 2000; ++i) {
        const double f = 10 * std::pow(2000.0, i / 1999.0);
        const std::complex<double> z = Impedance(driver, f);
        curve.points.push_back({f, std::abs(z) * (1 + scatter(random)),
                                (std::arg(z) + scatter(random)) * 180 / std::numbers::pi});
    }
    return curve;
}

double CpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

void WriteModel(const std::string& path, const DriverModel& m) {
    std::ofstream(path) << ExactText(m.Re) << ' ' << ExactText(m.Le) << ' ' << ExactText(m.Res)
                        << ' ' << ExactText(m.Qms) << ' ' << ExactText(m.Fs) << '\n';
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const std::string folder = argv[1];
    const int rounds = argc > 2 ? std::max(1, std::atoi(argv[2])) : 51;

    const Curve curve = MeasuredCurve();
    const double re = 6.1;
    const CurveReadings readings = FindReadings(curve, re);
    const DriverModel start = ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0.48);

    // CPU time of the process: the machine is shared, and waiting for a core is not the fit's.
    std::vector<double> seconds;
    ModelFit fit;
    for (int i = 0; i < rounds; ++i) {
        const double begin = CpuSeconds();
        fit = FitDriver(curve, {}, readings, re, {CoilKind::Plain, false});
        seconds.push_back(CpuSeconds() - begin);
    }
    std::sort(seconds.begin(), seconds.end());

    std::ofstream data(folder + "/curve.txt");
    for (const CurvePoint& p : curve.points) {
        data << ExactText(p.frequency) << ' ' << ExactText(p.magnitude) << ' ' << ExactText(p.phase)
             << '\n';
    }
    data.close();
    WriteModel(folder + "/start.txt", start);
    WriteModel(folder + "/result.txt", fit.model);
    std::ofstream(folder + "/time.txt")
        << ExactText(seconds[seconds.size() / 2]) << ' ' << fit.evaluations << '\n';
    return 0;
}
