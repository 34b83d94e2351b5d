#include "files/file_io.h"
#include "files/windows_io.h"

#include <algorithm>
#include <atomic>
#include <cstdint>

namespace vufelor::files {
namespace {

DWORD WriteAll(HANDLE file, std::string_view bytes) {
    while (!bytes.empty()) {
        const DWORD chunk = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
        DWORD written = 0;
        if (!::WriteFile(file, bytes.data(), chunk, &written, nullptr)) {
            return ::GetLastError();
        }
        if (written == 0) {
            return ERROR_DISK_FULL; // nothing taken and no reason given
        }
        bytes.remove_prefix(written);
    }
    return 0;
}

std::wstring FolderOf(const std::wstring& path) {
    const std::size_t slash = path.find_last_of(L"/\\");
    if (slash == std::wstring::npos) {
        return L".";
    }
    return path.substr(0, slash + 1 == path.size() ? slash + 1 : slash);
}

std::wstring TemporaryName(const std::wstring& folder) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x = (static_cast<std::uint64_t>(::GetTickCount64()) << 20) ^
                      (static_cast<std::uint64_t>(::GetCurrentProcessId()) << 40) ^ ++counter;
    x += 0x9E3779B97F4A7C15ULL; // splitmix64, so that neighbouring seeds give unrelated names
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::wstring name = folder + L"\\.vufelor-";
    for (int i = 0; i < 12; ++i, x >>= 5) {
        name += L"abcdefghijklmnopqrstuvwxyz012345"[x & 31];
    }
    return name + L".tmp";
}

} // namespace

// Writes the bytes into a new file beside the target, flushes them to the disk, then moves it
// over the target in one step, so the target holds either all of its old bytes or all of the
// new ones. A read-only target stays protected: the move would replace it, so it is refused.
void WriteWholeFile(const std::string& path, std::string_view bytes) {
    const std::wstring target = WidePath(path);
    const DWORD attributes = ::GetFileAttributesW(target.c_str());
    if (attributes != INVALID_FILE_ATTRIBUTES) {
        if (attributes & FILE_ATTRIBUTE_DIRECTORY) {
            ThrowWindowsIoFailure(ERROR_ACCESS_DENIED);
        }
        if (attributes & FILE_ATTRIBUTE_READONLY) {
            ThrowWindowsIoFailure(ERROR_ACCESS_DENIED);
        }
    } else if (const DWORD error = ::GetLastError(); error != ERROR_FILE_NOT_FOUND) {
        ThrowWindowsIoFailure(error, target);
    }

    const std::wstring folder = FolderOf(target);
    std::wstring temporary;
    HANDLE file = INVALID_HANDLE_VALUE;
    for (int attempt = 0; file == INVALID_HANDLE_VALUE; ++attempt) {
        temporary = TemporaryName(folder);
        file = ::CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_NEW,
                             FILE_ATTRIBUTE_NORMAL, nullptr);
        if (file == INVALID_HANDLE_VALUE) {
            const DWORD error = ::GetLastError();
            if (error != ERROR_FILE_EXISTS || attempt == 100) {
                ThrowWindowsIoFailure(error);
            }
        }
    }
    DWORD error = WriteAll(file, bytes);
    if (error == 0 && !::FlushFileBuffers(file)) {
        error = ::GetLastError();
    }
    if (!::CloseHandle(file) && error == 0) {
        error = ::GetLastError();
    }
    if (error == 0 && !::MoveFileExW(temporary.c_str(), target.c_str(),
                                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
        error = ::GetLastError();
    }
    if (error != 0) {
        ::DeleteFileW(temporary.c_str());
        ThrowWindowsIoFailure(error);
    }
}

} // namespace vufelor::files
