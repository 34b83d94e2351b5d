#pragma once

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace vufelor::measure {

// FFTW's transforms of real signals. Plans are made under a lock (FFTW's planner is not
// thread-safe); the transforms themselves may run on any thread.

// The smallest length at least n whose factors are 2, 3, 5 and 7, which FFTW does fastest.
std::size_t FastLength(std::size_t n);

// The n / 2 + 1 bins of the samples, zero-padded (or cut) to n.
std::vector<std::complex<double>> RealSpectrum(std::span<const double> samples, std::size_t n);

// The n samples whose spectrum this is (n / 2 + 1 bins), scaled so that the two are inverses.
std::vector<double> InverseRealSpectrum(std::span<const std::complex<double>> bins, std::size_t n);

} // namespace vufelor::measure
