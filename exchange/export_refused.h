#pragma once

#include <stdexcept>
#include <string>
#include <utility>

namespace vufelor::exchange {

// Why an export writes nothing. The front ends phrase it in their own language.
class ExportRefused : public std::runtime_error {
public:
    enum class Reason {
        NotComputable,  // subject: the quantity, "Bl" for instance
        NameNotAllowed, // subject: the format's name; the model name holds what it cannot keep
    };

    ExportRefused(Reason reason, std::string subject)
        : std::runtime_error(subject), reason_(reason), subject_(std::move(subject)) {}

    Reason reason() const { return reason_; }
    const std::string& subject() const { return subject_; }

private:
    Reason reason_;
    std::string subject_;
};

} // namespace vufelor::exchange
