#pragma once

#include "measure/stimulus.h"

#include <cstddef>
#include <vector>

namespace vufelor::measure {

// How long a stretch of the recording the arrival check compares with the stimulus at a time,
// and how far input L's gain may move from one stretch to the next, in both magnitude and
// phase, as a fraction of it.
inline constexpr double ArrivalBlockSeconds = 0.01;
inline constexpr double ArrivalTolerance = 0.1;

// Throws MeasureError(Dropout, Left, the frequency in Hz) where the played sweep did not arrive
// whole at input L, the stimulus delayed by latency: a stretch of silence or of zeros, samples
// missing, a jump in time. Input L sees the generator, so its gain against the stimulus is a
// smooth function of frequency, and the sweep's frequency a smooth function of time: in short
// stretches along the band the gain (magnitude and phase, from the analytic signals, so that a
// stretch shorter than a period still gives it) must move only a little from one to the next.
// A gap takes the sweep away, a jump puts the recording out of step with the stimulus (its
// phase moves by 2π·f times the jump); both move the gain far more than any real input's
// response does over a hundredth of a second of sweep.
void CheckSweepArrived(const std::vector<double>& left, const Stimulus& stimulus,
                       std::size_t latency);

} // namespace vufelor::measure
