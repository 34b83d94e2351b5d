#include "measure/session_store.h"

#include "files/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vufelor::measure {
namespace {

// The program's paths are UTF-8 strings; std::filesystem takes them as char8_t so that Windows
// reads them as UTF-8 rather than in its ANSI code page (on Linux the bytes pass as they are).
std::filesystem::path SystemPath(const std::string& utf8) {
    return std::filesystem::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8(const std::filesystem::path& path) {
    const std::u8string text = path.u8string();
    return std::string(text.begin(), text.end());
}

} // namespace

std::string SessionCalibrationPath() {
    const char* const name = "vufelor-through.cal";
#ifndef _WIN32
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        return Utf8(std::filesystem::path(runtime) / name);
    }
#endif
    std::error_code error;
    const std::filesystem::path temporary = std::filesystem::temp_directory_path(error);
    return Utf8((error ? std::filesystem::path(".") : temporary) / name);
}

std::optional<Through> LoadThrough(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(SystemPath(path), error)) {
        return std::nullopt;
    }
    return ReadThrough(files::ReadWholeFile(path));
}

void SaveThrough(const std::string& path, const Through& through) {
    files::WriteWholeFile(path, ThroughText(through));
}

} // namespace vufelor::measure
