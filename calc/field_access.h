#pragma once

#include <map>
#include <string>
#include <string_view>

namespace vufelor {

// What the steps and the file commands see of the window: texts of controls named by their
// layout names ("Edit1", "edit12", "Label37", ...).
class FieldAccess {
public:
    virtual ~FieldAccess() = default;
    // An edit's text, UTF-8.
    virtual std::string text(std::string_view name) const = 0;
    // Sets an edit's or a label's text.
    virtual void setText(std::string_view name, std::string_view text) = 0;
};

// Field texts held in a map, for tests and for programs without the window. A name never set
// reads as an empty field.
class FieldTable : public FieldAccess {
public:
    std::string text(std::string_view name) const override;
    void setText(std::string_view name, std::string_view text) override;

    const std::map<std::string, std::string, std::less<>>& texts() const { return texts_; }

private:
    std::map<std::string, std::string, std::less<>> texts_;
};

} // namespace vufelor
