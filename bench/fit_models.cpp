// The candidate driver models on the real curves: for each curve and model, the residual
// against the curve's own noise, the rating and the parameters. The table in
// docs/driver-model.md comes from this.
//
//   bench_fit_models FOLDER_OF_REAL_CURVES
#include "files/file_io.h"
#include "sweep/curve_reader.h"
#include "sweep/model_fit.h"
#include "sweep/readings.h"

#include <cmath>
#include <cstdio>
#include <ctime>
#include <string>
#include <vector>

using namespace vufelor::sweep;

namespace {

std::string Format(const char* format, double value) {
    char text[64];
    std::snprintf(text, sizeof text, format, value);
    return text;
}

struct RealCurve {
    const char* file;
    double re;
    const char* weighted = nullptr;
    double mass = 0.0;
    const char* label = nullptr; // the table's name for a joint fit
};

// Re: the ohmmeter's value where the author gave one, |Z| at 1 Hz for the LS10-44 and the
// maker's Re for the SB26ADC.
const RealCurve Curves[] = {
    {"dayton-ls10-44-free.txt", 7.41},
    {"dayton-ls10-44-m100g.txt", 7.41},
    {"ece4445-12in-driverB-free.txt", 5.81},
    {"ece4445-12in-driverB-box1ft3.txt", 5.81},
    {"sb26adc-c000-4-baffle.zma", 3.2},
    {"dayton-ls10-44-free.txt", 7.41, "dayton-ls10-44-m100g.txt", 100.0,
     "LS10-44 free + 100 g (joint)"},
};

// Each coil with and without creep, on the band the program fits; the model in use also on the
// whole curve, to show what the band is worth.
const ModelChoice Choices[] = {
    {CoilKind::Plain, false}, {CoilKind::Leach, false},   {CoilKind::LR2, false},
    {CoilKind::Semi, false},  {CoilKind::SemiLR3, false}, {CoilKind::LR2, true},
    {CoilKind::Semi, true},   {CoilKind::SemiLR3, true},  {CoilKind::SemiLR3, true, 0.0},
};

// Fs far from the curve's peak, or a Qms or Mms past any real driver's, is a fit that ran off
// rather than a value; the table says so instead of printing digits that mean nothing.
std::string FsText(double fs, double peak) {
    return Format("%.3f", fs) + (std::abs(fs / peak - 1) < 0.5 ? "" : " (lost)");
}

std::string RunawayOr(const char* format, double value, double limit) {
    return value < limit ? Format(format, value) : Format("runs off (%.0e)", value);
}

} // namespace

int main(int argc, char** argv) {
    if (argc < 2) {
        return 2;
    }
    const std::string folder = argv[1];
    std::printf("| curve | model | residual %% | noise %% | rating | Fs Hz | Qms | Qes | Mms g |\n"
                "|---|---|---|---|---|---|---|---|---|\n");
    for (const RealCurve& c : Curves) {
        const Curve curve = ReadCurve(vufelor::files::ReadWholeFile(folder + "/" + c.file));
        Curve weightedCurve;
        std::vector<WeightedCurve> weighted;
        if (c.weighted) {
            weightedCurve = ReadCurve(vufelor::files::ReadWholeFile(folder + "/" + c.weighted));
            weighted.push_back({&weightedCurve, c.mass});
        }
        const CurveReadings readings = FindReadings(curve, c.re);
        std::fprintf(stderr, "%s: %d header lines, radians %d, Fs %g Rmax %g F1 %g F2 %g\n", c.file,
                     curve.skippedLines, static_cast<int>(curve.radians), readings.Fs,
                     readings.Rmax, readings.F1, readings.F2);
        for (const ModelChoice& choice : Choices) {
            const std::string name = c.label ? c.label : c.file;
            try {
                const std::clock_t begin = std::clock();
                const ModelFit fit = FitDriver(curve, weighted, readings, c.re, choice);
                // CPU time, the machine being shared; to standard error, beside the table.
                std::fprintf(stderr, "%s, %s: %.0f ms CPU, %d evaluations\n", c.file,
                             FitModelName(choice).c_str(),
                             1000.0 * double(std::clock() - begin) / CLOCKS_PER_SEC,
                             fit.evaluations);
                std::printf(
                    "| %s | %s | %.3f | %.3f | %s | %s | %s | %.4f | %s |\n", name.c_str(),
                    (FitModelName(choice) + (choice.bandTop > 0 ? "" : ", whole curve")).c_str(),
                    100 * fit.relativeRms, 100 * fit.noise, RatingName(fit.rating),
                    FsText(fit.model.Fs, readings.Fs).c_str(),
                    RunawayOr("%.3g", fit.model.Qms, 1000).c_str(), ElectricalQ(fit.model),
                    fit.mms ? RunawayOr("%.1f", *fit.mms, 1e5).c_str() : "");
            } catch (const std::exception& error) {
                std::printf("| %s | %s | %s |\n", name.c_str(), FitModelName(choice).c_str(),
                            error.what());
            }
        }
    }
}
