/*
 * Reads a file to its end through POSIX calls, in pieces of up to 64 KiB and without asking its
 * size first.
 */
#include "files/file_io.h"
#include "files/io_message.h"
#include "files/system_calls.h"

#include <cerrno>
#include <fcntl.h>
#include <unistd.h>

namespace vufelor::files {

std::string ReadWholeFile(const std::string& path) {
    CheckNameable(path);
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ThrowIoFailure(errno);
    }
    std::string bytes;
    int error = 0;
    char buffer[1 << 16];
    for (;;) {
        const ssize_t count = ::read(fd, buffer, sizeof buffer);
        if (count > 0) {
            bytes.append(buffer, static_cast<std::size_t>(count));
        } else if (count == 0) {
            break;
        } else if (errno != EINTR) {
            // An interrupted read is simply tried again; any other error is copied here, before a
            // later call can change errno.
            error = errno;
            break;
        }
    }
    // Closing comes before the throw below, which would otherwise leave the descriptor open.
    error = CloseKeepingError(fd, error);
    if (error != 0) {
        ThrowIoFailure(error);
    }
    return bytes;
}

} // namespace vufelor::files
