#pragma once

#include "files/io_message.h"

#include <cerrno>
#include <string>
#include <unistd.h>

namespace vufelor::files {

// A path with a NUL byte in it cannot be named to any system call.
inline void CheckNameable(const std::string& path) {
    if (path.find('\0') != std::string::npos) {
        ThrowIoFailure(ENAMETOOLONG);
    }
}

// Closes the file and gives the error to report: an earlier one if there was one, otherwise
// the close's own. A close interrupted by a signal has still closed.
inline int CloseKeepingError(int fd, int error) {
    if (::close(fd) != 0 && errno != EINTR && error == 0) {
        return errno;
    }
    return error;
}

} // namespace vufelor::files
