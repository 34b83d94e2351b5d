#pragma once

namespace vufelor::analysis {

// How far below Fs a coil puts √(F1·F2), in Hz (negative, or 0 when the readings give no coil):
// the hand readings taken on Re + A·(jf/1 kHz)^exponent + Res/(1 + j·Qms·(f/Fs − Fs/f)), with
// Qms and Res from the readings and A from Z1k, less the motional branch there. An exponent of 1
// is a plain inductance; a lossy coil's impedance rises more slowly, down to √f, so the same Z1k
// means more coil near Fs. The coil raises |Z| below the resonance, where the motional branch is
// inductive too, and lowers it above, so both crossings of R12 move down, F1 more than Fs. NaN
// when a reading is missing or the model's crossings cannot be found.
double CoilShiftOfGeometricMean(double re, double rmax, double fs, double f1, double f2, double z1k,
                                double exponent);

} // namespace vufelor::analysis
