#pragma once

#include "analysis/quantities.h"

#include <QMetaType>

// Re, Fs, Rmax, Diameter, Z1k, F1, F2, AddedMass, FsLoaded of a 6.5" woofer measured by hand,
// consistent with each other: every check passes on it.
inline constexpr vufelor::analysis::WindowInputs GoodReadings = {6.2,  42.0, 48.0, 0.13, 7.5,
                                                                 30.6, 57.7, 10.0, 33.0};

Q_DECLARE_METATYPE(vufelor::analysis::WindowInputs)
