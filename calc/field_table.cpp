#include "calc/field_access.h"

namespace vufelor {

std::string FieldTable::text(std::string_view name) const {
    const auto it = texts_.find(name);
    return it == texts_.end() ? std::string() : it->second;
}

void FieldTable::setText(std::string_view name, std::string_view text) {
    texts_.insert_or_assign(std::string(name), std::string(text));
}

} // namespace vufelor
