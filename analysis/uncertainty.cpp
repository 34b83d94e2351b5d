#include "analysis/uncertainty.h"

#include "analysis/formulas.h"

#include <charconv>
#include <cmath>

namespace vufelor::analysis {

Resolutions DefaultResolutions() {
    Resolutions r;
    using Q = Quantity;
    auto set = [&r](Q q, double amount) { r[static_cast<std::size_t>(q)] = {amount, false}; };
    // Re with a 4½-digit multimeter on its lowest range; Rmax and Z1k with the same meter's AC
    // volts across the driver and a known series resistor, which gives the same last digit.
    set(Q::Re, 0.01);
    set(Q::Rmax, 0.01);
    set(Q::Z1k, 0.01);
    // A generator with a digital display, or a multimeter's frequency counter: 0.1 Hz below
    // 1 kHz. For a generator read off a dial, give 1% instead.
    set(Q::Fs, 0.1);
    set(Q::F1, 0.1);
    set(Q::F2, 0.1);
    set(Q::FsLoaded, 0.1);
    // A ruler across the diaphragm, in metres: 1 mm.
    set(Q::Diameter, 0.001);
    // A pocket jewellery scale reads 0.01 g, a kitchen scale 1 g; 0.1 g lies between.
    set(Q::AddedMass, 0.1);
    return r;
}

std::optional<Resolution> ParseResolution(std::string_view text) {
    Resolution resolution;
    if (!text.empty() && text.back() == '%') {
        resolution.relative = true;
        text.remove_suffix(1);
    }
    double amount = 0.0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), amount);
    if (text.empty() || error != std::errc() || end != text.data() + text.size() ||
        !std::isfinite(amount) || amount < 0) {
        return std::nullopt;
    }
    resolution.amount = resolution.relative ? amount / 100 : amount;
    return resolution;
}

double StandardUncertainty(double reading, const Resolution& resolution) {
    const double step =
        resolution.relative ? resolution.amount * std::fabs(reading) : resolution.amount;
    return step / (2 * std::sqrt(3.0));
}

Values Uncertainties(const WindowInputs& readings, const Resolutions& resolutions) {
    const Values nominal = StepsByFormula(readings);
    std::array<long double, QuantityCount> sumOfSquares{};
    for (std::size_t i = 0; i < ReadingCount; ++i) {
        const double u = StandardUncertainty(readings[i], resolutions[i]);
        if (!(u > 0)) {
            continue;
        }
        // A central difference over a hundredth of u: the formulas are smooth on that scale, and
        // the step stays far above the rounding of the results to doubles.
        const double h = u / 100;
        WindowInputs up = readings;
        WindowInputs down = readings;
        up[i] += h;
        down[i] -= h;
        const Values above = StepsByFormula(up);
        const Values below = StepsByFormula(down);
        for (std::size_t q = 0; q < QuantityCount; ++q) {
            const long double slope =
                (static_cast<long double>(above[q]) - below[q]) / (up[i] - down[i]);
            sumOfSquares[q] += slope * u * slope * u;
        }
    }
    Values result = NoValues();
    for (std::size_t q = 0; q < QuantityCount; ++q) {
        const double u = static_cast<double>(std::sqrt(sumOfSquares[q]));
        if (std::isfinite(nominal[q]) && std::isfinite(u)) {
            result[q] = u;
        }
    }
    return result;
}

} // namespace vufelor::analysis
