#pragma once

namespace vufelor::analysis {

// How far below Fs a coil's inductance puts √(F1·F2), in Hz (negative, or 0 when the readings
// give no inductance): the hand readings taken on Re + jωL + Res/(1 + j·Qms·(f/Fs − Fs/f)), with
// Qms and Res from the readings and L from Z1k, less the motional branch there. The inductance
// raises |Z| below the resonance, where the motional branch is inductive too, and lowers it above,
// so both crossings of R12 move down, F1 more than Fs. NaN when a reading is missing or the model's
// crossings cannot be found.
double CoilShiftOfGeometricMean(double re, double rmax, double fs, double f1, double f2,
                                double z1k);

} // namespace vufelor::analysis
