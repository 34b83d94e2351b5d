#pragma once

#include <array>
#include <string_view>

// The window's control names that the exports read and fill: one place for them.
namespace vufelor::step_fields {

// The nine measured inputs, as "Открыть" fills them.
inline constexpr std::string_view Re = "Edit1";
inline constexpr std::string_view Fs = "Edit2";
inline constexpr std::string_view Rmax = "Edit3";
inline constexpr std::string_view Diameter = "Edit4";
inline constexpr std::string_view Z1k = "Edit10";
inline constexpr std::string_view F1 = "Edit6";
inline constexpr std::string_view F2 = "Edit7";
inline constexpr std::string_view AddedMass = "Edit8";
inline constexpr std::string_view FsLoaded = "Edit9";
inline constexpr std::string_view ModelName = "Edit11";

// Where each step shows its results (and "ERROR!" when it fails).
inline constexpr std::array<std::string_view, 2> ElectricalResults = {"Edit15", "Edit16"};
inline constexpr std::array<std::string_view, 7> MechanicalResults = {
    "edit12", "edit13", "edit14", "Edit17", "Edit18", "Edit19", "Edit20"};

} // namespace vufelor::step_fields
