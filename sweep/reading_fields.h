#pragma once

#include "calc/field_access.h"
#include "sweep/readings.h"

#include <string_view>

namespace vufelor::sweep {

// The window's fields that a curve fills or that its use needs, by their layout names. Every
// use of these names by curves goes through here.
namespace field {
inline constexpr std::string_view ModelName = "Edit11";
inline constexpr std::string_view Re = "Edit1";
inline constexpr std::string_view Fs = "Edit2";
inline constexpr std::string_view Rmax = "Edit3";
inline constexpr std::string_view Diameter = "Edit4";
inline constexpr std::string_view Z1k = "Edit10";
inline constexpr std::string_view F1 = "Edit6";
inline constexpr std::string_view F2 = "Edit7";
inline constexpr std::string_view AddedMass = "Edit8";
inline constexpr std::string_view FsLoaded = "Edit9";
} // namespace field

// A curve in free air fills Fs, Rmax, F1, F2 and, when the curve reaches 1000 Hz, Z1k; nothing
// else. Numbers are shown as the steps show theirs.
void FillReadings(FieldAccess& fields, const Readings& readings, char32_t separator);

// A curve measured with the added weight fills FsLoaded only.
void FillLoadedResonance(FieldAccess& fields, const Readings& loaded, char32_t separator);

} // namespace vufelor::sweep
