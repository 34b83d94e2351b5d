#pragma once

#include "analysis/air.h"
#include "calc/speaker_record.h"

#include <string>

namespace vufelor::exchange {

// What the driver files of enclosure-design programs hold, in SI units. Each writer converts to
// its own format's units.
struct ExportedDriver {
    std::string Model; // the window's model name, UTF-8

    double Fs = 0.0;  // Hz
    double Re = 0.0;  // ohm
    double Qms = 0.0; // no unit
    double Qes = 0.0;
    double Qts = 0.0;
    double Sd = 0.0;  // m²
    double Le = 0.0;  // H
    double Cms = 0.0; // m/N
    double Mms = 0.0; // kg
    double Vas = 0.0; // m³

    // Derived from the values above
    double Bl = 0.0;      // T·m
    double Rms = 0.0;     // kg/s (mechanical ohm)
    double Dd = 0.0;      // m, the diameter of a piston of area Sd
    double Ebp = 0.0;     // Hz
    double Eta0 = 0.0;    // reference efficiency, a fraction
    double Spl1W = 0.0;   // dB SPL at 1 m for 1 W into Re, half space
    double Spl2V83 = 0.0; // dB SPL at 1 m for 2.83 V, half space
    analysis::Air air;    // what Eta0 and the sensitivities assume
};

// The record's results in SI units with the derived values in the given air, computed as the
// reports compute them. Throws ExportRefused (NotComputable) when a value comes out infinite or
// not a number, a negative square root for instance.
ExportedDriver DriverFromRecord(const calc::SpeakerRecord& record, const analysis::Air& air);

} // namespace vufelor::exchange
