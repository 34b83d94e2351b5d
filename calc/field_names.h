#pragma once

#include <array>
#include <string_view>

// The window's control names that the commands reach through FieldAccess, each written here and
// nowhere else. They are the objectNames of the controls in ui/form1.ui and never change: other
// programs find the controls by them. Use these names from every layer and front end, e.g.
//
//     fields.setText(vufelor::calc::field::Re, "6.2");
//     const std::string shown = fields.text(vufelor::calc::field::Qts);
//
// so that a mistyped name is a compile error instead of a field that reads as empty.
namespace vufelor::calc::field {

// The inputs, as the user types them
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

// The results of the electrical step
inline constexpr std::string_view R12 = "Label37"; // a label, not an edit
inline constexpr std::string_view Sd = "Edit15";
inline constexpr std::string_view L = "Edit16";

// The results of the mechanical step
inline constexpr std::string_view Qms = "edit12";
inline constexpr std::string_view Qes = "edit13";
inline constexpr std::string_view Qts = "edit14";
inline constexpr std::string_view Cms = "Edit17";
inline constexpr std::string_view Vas = "Edit18";
inline constexpr std::string_view Mms = "Edit19";
inline constexpr std::string_view Mmd = "Edit20";

// Where each step shows its results, and the failure marker when it fails.
inline constexpr std::array<std::string_view, 2> ElectricalResults = {Sd, L};
inline constexpr std::array<std::string_view, 7> MechanicalResults = {Qms, Qes, Qts, Cms,
                                                                      Vas, Mms, Mmd};

// The heading above the inputs, which the report layout rewrites
inline constexpr std::string_view InputsHeading = "Label1";

} // namespace vufelor::calc::field
