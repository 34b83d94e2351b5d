#include "files/windows_io.h"

#include "files/io_message.h"

#include "calc/failure.h"

#include <algorithm>
#include <cerrno>
#include <string>

namespace vufelor::files {

namespace {

constexpr std::size_t MaxNameLength = 255; // UTF-16 units in one name, on NTFS and FAT alike

// Whether the nearest part of the path that exists is a file rather than a folder.
bool FileStandsForAFolder(std::wstring path) {
    for (;;) {
        const std::size_t slash = path.find_last_of(L"/\\");
        if (slash == std::wstring::npos || slash == 0) {
            return false;
        }
        path.resize(slash);
        const DWORD attributes = ::GetFileAttributesW(path.c_str());
        if (attributes != INVALID_FILE_ATTRIBUTES) {
            return !(attributes & FILE_ATTRIBUTE_DIRECTORY);
        }
    }
}

} // namespace

std::wstring WidePath(const std::string& utf8Path) {
    if (utf8Path.empty() || utf8Path.find('\0') != std::string::npos) {
        ThrowIoFailure(utf8Path.empty() ? ENOENT : ENAMETOOLONG);
    }
    const int size = static_cast<int>(utf8Path.size());
    const int wideSize =
        ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path.data(), size, nullptr, 0);
    if (wideSize <= 0) {
        ThrowIoFailure(ENAMETOOLONG);
    }
    std::wstring wide(static_cast<std::size_t>(wideSize), L'\0');
    ::MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8Path.data(), size, wide.data(),
                          wideSize);
    // A name longer than the file systems take is no name, as on other systems; Windows itself
    // may say no more than that the path was not found.
    std::size_t start = 0;
    for (std::size_t end; start <= wide.size(); start = end + 1) {
        end = std::min(wide.find_first_of(L"/\\", start), wide.size());
        if (end - start > MaxNameLength) {
            ThrowIoFailure(ENAMETOOLONG);
        }
    }
    return wide;
}

void ThrowWindowsIoFailure(DWORD error, const std::wstring& path) {
    // The system's codes 2 to 5 are the numbers that the messages are named by; the others
    // that mean the same thing are mapped onto them.
    switch (error) {
    case ERROR_FILE_NOT_FOUND:
        ThrowIoFailure(ENOENT);
    case ERROR_PATH_NOT_FOUND:
        ThrowIoFailure(!path.empty() && FileStandsForAFolder(path) ? ENOTDIR : ENOENT);
    case ERROR_INVALID_NAME:
    case ERROR_FILENAME_EXCED_RANGE:
    case ERROR_BAD_PATHNAME:
    case ERROR_DIRECTORY:
        ThrowIoFailure(ENOTDIR);
    case ERROR_TOO_MANY_OPEN_FILES:
        ThrowIoFailure(EMFILE);
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
    case ERROR_WRITE_PROTECT:
        ThrowIoFailure(EACCES);
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
        ThrowIoFailure(ENOSPC);
    default:
        // Numbered as the system numbers it, never confused with an errno of the same value.
        throw calc::Failure("I/O error " + std::to_string(error));
    }
}

} // namespace vufelor::files
