#include "measure/session_store.h"

#include "files/file_io.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace vufelor::measure {

std::string SessionCalibrationPath() {
    std::filesystem::path folder;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR"); runtime && *runtime) {
        folder = runtime;
    } else {
        std::error_code error;
        folder = std::filesystem::temp_directory_path(error);
        if (error)
            folder = ".";
    }
    return (folder / "vufelor-through.cal").string();
}

std::optional<Through> LoadThrough(const std::string& path) {
    std::error_code error;
    if (!std::filesystem::exists(path, error))
        return std::nullopt;
    return ReadThrough(files::ReadWholeFile(path));
}

void SaveThrough(const std::string& path, const Through& through) {
    files::WriteWholeFile(path, ThroughText(through));
}

} // namespace vufelor::measure
