#pragma once

#include "measure/calibration.h"
#include "measure/stimulus.h"
#include "measure/two_input.h"
#include "sweep/curve.h"

#include <optional>
#include <string>

namespace vufelor::measure {

// The three kinds of measurement, in the order a session takes them.
enum class Step {
    Through,  // both inputs on the generator side: the calibration
    Resistor, // a known resistor in place of the driver: the setup's error
    Driver,   // the driver: its impedance curve
};

struct Request {
    Step step = Step::Driver;
    double rref = 0.0;         // ohm, the reference resistor (Resistor and Driver)
    double resistorOhms = 0.0; // the known resistor (Resistor)
    std::string device;        // as the user named it; the calibration remembers it
    StimulusSettings stimulus;
    GridSettings grid;
};

struct Outcome {
    RecordedTransfer analysis;
    std::optional<Through> through;     // Through
    std::optional<sweep::Curve> curve;  // Resistor and Driver
    std::optional<ResistorCheck> check; // Resistor
};

// How many times a measurement plays its sweep before it gives up on dropouts: a dropout is the
// loaded machine's, seldom the next sweep's too.
inline constexpr int SweepsForDropouts = 3;

// Throws std::invalid_argument for a request that cannot be measured (no Rref, say).
void CheckRequest(const Request& request);

// A device is named by its whole name as the audio library lists it (the system's default
// device, too, by its own: audio::DeviceName), in the request and in the calibration alike, so
// that a calibration taken in one front end fits the other's measurement with the same card.
// Throws MeasureError(OtherDevice, the calibration's device) when the two differ.
void CheckDevice(const Request& request, const Through& calibration);

// What the recording of the request's stimulus gives. Resistor and Driver need the session's
// through calibration, taken with the same device: MeasureError(NoCalibration) without one,
// OtherDevice with another's. Throws the analysis' MeasureErrors too, and Dropout
// (CheckSweepArrived) once the wiring's checks have passed.
Outcome Evaluate(const Request& request, const Recording& recording,
                 const std::optional<Through>& calibration);

} // namespace vufelor::measure
