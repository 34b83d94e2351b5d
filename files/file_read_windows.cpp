/*
 * Reads a whole file through a Windows handle, in pieces of up to 64 KiB, and reports a read
 * failure only once the handle is closed.
 */
#include "files/file_io.h"
#include "files/windows_io.h"

namespace vufelor::files {

std::string ReadWholeFile(const std::string& path) {
    const std::wstring wide = WidePath(path);
    // Sharing both ways lets the open succeed while another program has the file open for writing.
    HANDLE file = ::CreateFileW(wide.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (file == INVALID_HANDLE_VALUE) {
        ThrowWindowsIoFailure(::GetLastError(), wide);
    }
    std::string bytes;
    DWORD error = 0;
    char buffer[1 << 16];
    for (;;) {
        DWORD count = 0;
        if (!::ReadFile(file, buffer, sizeof buffer, &count, nullptr)) {
            error = ::GetLastError();
            break;
        }
        if (count == 0) {
            break;
        }
        bytes.append(buffer, count);
    }
    ::CloseHandle(file);
    // Whatever arrived before the pipe closed is kept and returned.
    if (error != 0 && error != ERROR_BROKEN_PIPE) { // a pipe's writer closing is its end
        ThrowWindowsIoFailure(error);
    }
    return bytes;
}

} // namespace vufelor::files
