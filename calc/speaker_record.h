#pragma once

#include <string>

namespace vufelor::calc {

// The driver being measured: its inputs and every result of the two steps. Units are those of
// the window's unit labels.
struct SpeakerRecord {
    std::string ModelName; // as the window shows it, UTF-8

    // Inputs
    double Re = 0.0;        // ohm
    double Fs = 0.0;        // Hz
    double Rmax = 0.0;      // ohm
    double Diameter = 0.0;  // m
    double Z1k = 0.0;       // ohm
    double F1 = 0.0;        // Hz
    double F2 = 0.0;        // Hz
    double AddedMass = 0.0; // g
    double FsLoaded = 0.0;  // Hz

    // Results of the electrical step
    double R0 = 0.0;  // Rmax / Re
    double R12 = 0.0; // ohm
    double X1k = 0.0; // ohm
    double Sd = 0.0;  // m²
    double L = 0.0;   // mH

    // Results of the mechanical step
    double Qms = 0.0;
    double Qes = 0.0;
    double Qts = 0.0;
    double Cms = 0.0; // m/N
    double Mms = 0.0; // g
    double Mmd = 0.0; // g
    double Vas = 0.0; // litres
};

} // namespace vufelor::calc
