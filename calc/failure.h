#pragma once

#include <stdexcept>

namespace vufelor::calc {

// The one exception type of the program's commands: its what() is the exact text that the
// error box shows.
class Failure : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace vufelor::calc
