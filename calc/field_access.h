#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vufelor::calc {

// What the steps and the file commands see of the window: texts of controls named by their
// layout names (see calc/field_names.h), and the decimal separator that those texts use.
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // An edit's text, UTF-8.
    virtual std::string text(std::string_view name) const = 0;
    // Sets an edit's or a label's text.
    virtual void setText(std::string_view name, std::string_view text) = 0;
    // The decimal separator of the numbers in the texts: the window takes it from the system's
    // regional settings.
    virtual char32_t separator() const = 0;
};

// A field's number in the fields' separator. Throws Failure for a text that is not a number.
long double FieldNumber(const FieldAccess& fields, std::string_view name);

// Shows a number in a field, in the fields' separator.
void ShowNumber(FieldAccess& fields, std::string_view name, double value);

// Field texts held in a map, for tests and for programs without the window. A name never set
// reads as an empty field. The separator is its owner's choice; a point unless told otherwise.
class FieldTable : public FieldAccess {
public:
    explicit FieldTable(char32_t separator = U'.') : separator_(separator) {}

    std::string text(std::string_view name) const override;
    void setText(std::string_view name, std::string_view text) override;
    char32_t separator() const override { return separator_; }
    void setSeparator(char32_t separator) { separator_ = separator; }

    const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
    char32_t separator_;
};

} // namespace vufelor::calc
