#include "files/file_io.h"
#include "files/io_message.h"
#include "files/system_calls.h"

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace vufelor::files {
namespace {

// Returns 0 or the error number.
int WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t count = ::write(fd, bytes.data(), bytes.size());
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            return errno;
        }
        if (count == 0) {
            return ENOSPC; // nothing taken and no reason given
        }
        bytes.remove_prefix(static_cast<std::size_t>(count));
    }
    return 0;
}

std::string FolderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

// A name that no other save, of this or another process, is using at the same moment; O_EXCL
// settles any clash.
std::string TemporaryName(const std::string& folder) {
    static std::atomic<std::uint64_t> counter{0};
    std::uint64_t x =
        static_cast<std::uint64_t>(std::chrono::steady_clock::now().time_since_epoch().count()) ^
        (static_cast<std::uint64_t>(::getpid()) << 32) ^ ++counter;
    // splitmix64, so that neighbouring seeds give unrelated names
    x += 0x9E3779B97F4A7C15ULL;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ULL;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBULL;
    x ^= x >> 31;
    std::string name = folder + "/.vufelor-";
    for (int i = 0; i < 12; ++i, x >>= 5) {
        name += "abcdefghijklmnopqrstuvwxyz012345"[x & 31];
    }
    return name + ".tmp";
}

// A device or a pipe cannot be replaced, and must not be: it is written like the old program
// wrote every file.
void WriteInPlace(const std::string& path, std::string_view bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_TRUNC | O_CLOEXEC | O_NOCTTY);
    if (fd < 0) {
        ThrowIoFailure(errno);
    }
    const int error = CloseKeepingError(fd, WriteAll(fd, bytes));
    if (error != 0) {
        ThrowIoFailure(error);
    }
}

// Writes the bytes into a new file beside the target, makes them durable, then renames it over
// the target, so the target holds either all of its old bytes or all of the new ones.
void ReplaceRegularFile(const std::string& path, std::string_view bytes, int oldMode) {
    const std::string folder = FolderOf(path);
    std::string temporary;
    int fd = -1;
    for (int attempt = 0; fd < 0; ++attempt) {
        temporary = TemporaryName(folder);
        fd = ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOCTTY, 0666);
        if (fd < 0 && (errno != EEXIST || attempt == 100)) {
            ThrowIoFailure(errno);
        }
    }
    if (oldMode >= 0) {
        // Keeping the old file's permissions is a courtesy; a file system without them
        // (FAT) refuses, and the save goes on.
        (void)::fchmod(fd, static_cast<mode_t>(oldMode));
    }
    int error = WriteAll(fd, bytes);
    // A file system that cannot sync says EINVAL; its data still went where it goes.
    if (error == 0 && ::fsync(fd) != 0 && errno != EINVAL) {
        error = errno;
    }
    error = CloseKeepingError(fd, error);
    if (error == 0 && ::rename(temporary.c_str(), path.c_str()) != 0) {
        error = errno;
    }
    if (error != 0) {
        ::unlink(temporary.c_str());
        ThrowIoFailure(error);
    }
    // The rename is done; syncing the folder only makes it durable sooner, so its result
    // cannot turn the finished save into a failure.
    const int folderFd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (folderFd >= 0) {
        (void)::fsync(folderFd);
        ::close(folderFd);
    }
}

} // namespace

void WriteWholeFile(const std::string& path, std::string_view bytes) {
    CheckNameable(path);
    // Saving through a symbolic link saves into the file it points to and keeps the link.
    std::string target = path;
    if (char* resolved = ::realpath(path.c_str(), nullptr)) {
        target = resolved;
        std::free(resolved);
    }

    struct stat old {};
    int oldMode = -1;
    if (::stat(target.c_str(), &old) == 0) {
        if (S_ISDIR(old.st_mode)) {
            ThrowIoFailure(EISDIR);
        }
        if (!S_ISREG(old.st_mode)) {
            WriteInPlace(target, bytes);
            return;
        }
        // A file that could not be opened for writing stays as protected as it was, though
        // its folder would let a new one take its place.
        if (::faccessat(AT_FDCWD, target.c_str(), W_OK, AT_EACCESS) != 0) {
            ThrowIoFailure(errno);
        }
        oldMode = static_cast<int>(old.st_mode & 0777);
    } else if (errno != ENOENT) {
        ThrowIoFailure(errno);
    }
    ReplaceRegularFile(target, bytes, oldMode);
}

} // namespace vufelor::files
