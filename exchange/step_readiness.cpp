/*
 * Judges from the text shown in the window alone which step an export still needs, asking about
 * the electrical results before the mechanical ones.
 */
#include "exchange/step_readiness.h"

#include "calc/steps.h"
#include "exchange/step_fields.h"

namespace vufelor {
namespace {

template <typename Names> bool AllShown(const FieldAccess& fields, const Names& names) {
    for (const std::string_view name : names) {
        const std::string shown = fields.text(name);
        // A single blank or failed field is enough to call for the whole step.
        if (shown.empty() || shown == FailureMarker)
            return false;
    }
    return true;
}

} // namespace

StepToRun FirstStepToRun(const FieldAccess& fields) {
    if (!AllShown(fields, step_fields::ElectricalResults))
        return StepToRun::Electrical;
    if (!AllShown(fields, step_fields::MechanicalResults))
        return StepToRun::Mechanical;
    return StepToRun::None;
}

} // namespace vufelor
