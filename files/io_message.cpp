/*
 * Maps errno values, several to one text where the user need not tell them apart, to the message
 * that ThrowIoFailure throws as a Failure.
 */
#include "files/io_message.h"

#include "calc/failure.h"

#include <cerrno>
#include <charconv>

namespace vufelor::files {

std::string IoMessage(int error) {
    switch (error) {
    case ENOENT:
        return "File not found";
    case ENOTDIR:
    case ENAMETOOLONG:
        return "Invalid filename";
    case EMFILE:
    case ENFILE:
        return "Too many open files";
    case EACCES:
    case EPERM:
    case EROFS:
    case EISDIR:
        return "File access denied";
    case ENOSPC:
#ifdef EDQUOT // not on Windows
    case EDQUOT:
#endif
        return "Disk full";
    default: {
        char digits[16];
        // to_chars writes no closing NUL, so the string is built from both ends; a 32-bit number
        // needs at most 11 characters, as in -2147483648.
        const auto end = std::to_chars(digits, digits + sizeof digits, error).ptr;
        return "I/O error " + std::string(digits, end);
    }
    }
}

void ThrowIoFailure(int error) {
    throw calc::Failure(IoMessage(error));
}

} // namespace vufelor::files
