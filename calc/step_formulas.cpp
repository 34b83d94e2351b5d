#include "calc/step_formulas.h"

#include "calc/checked_arithmetic.h"

#include <cmath>

namespace vufelor::calc::formula {
namespace {

constexpr long double Pi = 3.14L;                   // the value of π the electrical step uses
constexpr long double TwoPiTimesThousand = 6280.0L; // 2π × 1000 Hz with that π
constexpr long double TwoPiForCompliance = 6.28L;   // 2π as the compliance formula takes it
constexpr long double TwoPiForVolume = 6.283L;      // 2π as the volume formula takes it
constexpr long double AirLoadPerArea = 575.0L;      // grams of air moving with 1 m^1.5 of Sd
constexpr long double RhoCSquared = 1.42e8L;        // ρc² of air, in the units of Vas

} // namespace

long double R0(long double rmax, double re) {
    return Checked(rmax / re);
}

long double R12(double r0, double re) {
    return Checked(Checked(std::sqrt(static_cast<long double>(r0))) * re);
}

long double Sd(long double diameter) {
    const long double radius = Checked(diameter / 2);
    return Checked(Checked(radius * radius) * Pi);
}

long double X1k(long double z1k, double re) {
    const long double squares =
        Checked(Checked(z1k * z1k) - Checked(static_cast<long double>(re) * re));
    return Checked(std::sqrt(squares));
}

long double L(double x1k) {
    return Checked(Checked(1000 * static_cast<long double>(x1k)) / TwoPiTimesThousand);
}

long double Z1kForL(double lMillihenry, double re) {
    const long double x1k = Checked(Checked(lMillihenry * TwoPiTimesThousand) / 1000);
    return Checked(
        std::sqrt(Checked(Checked(x1k * x1k) + Checked(static_cast<long double>(re) * re))));
}

long double Qms(double r0, double fs, long double f1, long double f2) {
    const long double dF = Checked(f2 - f1);
    return Checked(Checked(Checked(std::sqrt(static_cast<long double>(r0))) * fs) / dF);
}

long double Qes(double qms, double r0) {
    return Checked(qms / Checked(static_cast<long double>(r0) - 1));
}

long double Qts(double qms, double r0) {
    return Checked(qms / static_cast<long double>(r0));
}

long double Cms(double fs, double fsLoaded, double addedMass) {
    // k = 1 / ((2π)² × mass in kg)
    const long double twoPiSquared = Checked(TwoPiForCompliance * TwoPiForCompliance);
    const long double k = Checked(1 / Checked(Checked(twoPiSquared * addedMass) / 1000));
    const long double f = fs;
    const long double loaded = fsLoaded;
    const long double product = Checked(Checked(f + loaded) * Checked(f - loaded));
    const long double both = Checked(f * loaded);
    return Checked(Checked(product / Checked(both * both)) * k);
}

long double Mms(double fs, double fsLoaded, double addedMass) {
    const long double ratio = Checked(static_cast<long double>(fs) / fsLoaded);
    return Checked(addedMass / Checked(Checked(ratio * ratio) - 1));
}

long double Mmd(double mms, double sd) {
    // Sd^1.5 as e^(1.5 ln Sd): a zero or negative area fails here.
    const long double sdLong = sd;
    const long double airLoad = Checked(std::exp(Checked(1.5L * Checked(std::log(sdLong)))));
    return Checked(mms - Checked(AirLoadPerArea * airLoad));
}

long double Vas(double sd, double fs, double mms) {
    // Vas = ρc²·Sd²·Cms, and the compliance belongs to the whole moving mass, air load included
    // (Cms comes from Mms too). So Vas divides by Mms, not by Mmd: Mmd would inflate Vas by
    // Mms/Mmd and turn it negative whenever the air-load estimate exceeds Mms.
    const long double sdLong = sd;
    const long double omega = Checked(TwoPiForVolume * fs);
    const long double numerator = Checked(Checked(sdLong * sdLong) * RhoCSquared);
    const long double denominator =
        Checked(Checked(omega * omega) * Checked(static_cast<long double>(mms) * 0.001L));
    return Checked(numerator / denominator);
}

} // namespace vufelor::calc::formula
