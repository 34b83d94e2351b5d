/*
 * Carries numbers between fields and the steps. Both conversions ask the FieldAccess for its
 * separator on each call, so a change of separator applies from the next number read or shown.
 */
#include "calc/field_access.h"
#include "calc/field_numbers.h"

namespace vufelor::calc {

long double FieldNumber(const FieldAccess& fields, std::string_view name) {
    return TextToNumber(fields.text(name), fields.separator());
}

void ShowNumber(FieldAccess& fields, std::string_view name, double value) {
    fields.setText(name, NumberToText(value, fields.separator()));
}

std::string FieldTable::text(std::string_view name) const {
    // The map's std::less<> compares with the view directly, so a lookup builds no string.
    const auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

void FieldTable::setText(std::string_view name, std::string_view text) {
    texts_.insert_or_assign(std::string(name), std::string(text));
}

} // namespace vufelor::calc
