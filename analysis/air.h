#pragma once

namespace vufelor::analysis {

// The air that the efficiency and the sensitivities assume: what a report or an export states
// with them.
struct Air {
    long double speedOfSound; // m/s
    long double density;      // kg/m³
};

// The program's own air, stated once. ρc² is the program's own (its Vas uses it), c is that of
// air at about 21 °C, and ρ follows from both, so that η0 and the sensitivities agree with the
// program's Vas.
inline constexpr long double RhoCSquared = 1.42e5L;                        // Pa
inline constexpr long double SpeedOfSound = 344.0L;                        // m/s
inline constexpr long double AirDensity = RhoCSquared / (344.0L * 344.0L); // kg/m³, ≈ 1.2
inline constexpr Air ProgramAir = {SpeedOfSound, AirDensity};

// WinISD's air, as its driver files carry it (ρc² = 1.4185·10^5 Pa).
inline constexpr Air WinIsdAir = {343.68L, 1.20095L};

inline constexpr long double ReferencePressure = 20e-6L; // Pa, 0 dB SPL
inline constexpr long double Pi = 3.141592653589793238462643383279502884L;

} // namespace vufelor::analysis
