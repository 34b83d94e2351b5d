// Starts a program with no arguments and waits, on the X server, for its top-level window to be
// mapped. Then stops the program, reads what it has used so far and prints one line:
//   <ms from launch to map> <CPU ms of all its threads> <VmHWM in kB>
// X events give the moment exactly; polling xwininfo or xdotool would add their own latency.
// CPU time is less disturbed than the wall clock by other work on a busy machine.
#include <X11/Xatom.h>
#include <X11/Xlib.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <fstream>
#include <string>
#include <sys/select.h>
#include <sys/wait.h>
#include <time.h>
#include <unistd.h>

namespace {

constexpr int TimeoutSeconds = 60;

// The _NET_WM_PID of a window, or 0 when it has none.
pid_t WindowPid(Display* display, Window window) {
    const Atom property = XInternAtom(display, "_NET_WM_PID", False);
    Atom type = None;
    int format = 0;
    unsigned long count = 0;
    unsigned long after = 0;
    unsigned char* data = nullptr;
    pid_t pid = 0;
    if (XGetWindowProperty(display, window, property, 0, 1, False, XA_CARDINAL, &type, &format,
                           &count, &after, &data) == Success &&
        data != nullptr) {
        if (type == XA_CARDINAL && format == 32 && count == 1) {
            pid = static_cast<pid_t>(*reinterpret_cast<unsigned long*>(data));
        }
        XFree(data);
    }
    return pid;
}

long PeakResidentKb(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line)) {
        if (line.rfind("VmHWM:", 0) == 0) {
            return std::stol(line.substr(6));
        }
    }
    return -1;
}

// The time on CPU of the whole process, from its CPU-time clock: every thread it has run,
// including threads that have already ended, in nanoseconds.
double CpuMs(pid_t pid) {
    clockid_t clock = 0;
    timespec used{};
    if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) {
        return -1;
    }
    return static_cast<double>(used.tv_sec) * 1e3 + static_cast<double>(used.tv_nsec) / 1e6;
}

void Stop(pid_t pid) {
    kill(pid, SIGKILL);
    waitpid(pid, nullptr, 0);
}

} // namespace

int main(int argc, char* argv[]) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: %s PROGRAM\n", argv[0]);
        return 2;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        std::fprintf(stderr, "map_probe: cannot open the display\n");
        return 2;
    }
    // Every window mapped as a child of the root window is reported here.
    XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
    XSync(display, False);

    const auto start = std::chrono::steady_clock::now();
    const pid_t pid = fork();
    if (pid == 0) {
        execl(argv[1], argv[1], static_cast<char*>(nullptr));
        _exit(127);
    }
    if (pid < 0) {
        std::perror("map_probe: fork");
        return 2;
    }

    const int connection = ConnectionNumber(display);
    const auto deadline = start + std::chrono::seconds(TimeoutSeconds);
    for (;;) {
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type != MapNotify || event.xmap.override_redirect ||
                WindowPid(display, event.xmap.window) != pid) {
                continue;
            }
            const auto mapped = std::chrono::steady_clock::now();
            // Freeze it, so that what is read is what it had used at the moment of mapping.
            kill(pid, SIGSTOP);
            waitpid(pid, nullptr, WUNTRACED);
            const long peakKb = PeakResidentKb(pid);
            const double cpuMs = CpuMs(pid);
            Stop(pid);
            const double ms = std::chrono::duration<double, std::milli>(mapped - start).count();
            std::printf("%.2f %.2f %ld\n", ms, cpuMs, peakKb);
            return 0;
        }
        if (waitpid(pid, nullptr, WNOHANG) == pid) {
            std::fprintf(stderr, "map_probe: %s ended before mapping a window\n", argv[1]);
            return 1;
        }
        if (std::chrono::steady_clock::now() > deadline) {
            std::fprintf(stderr, "map_probe: %s mapped no window in %d s\n", argv[1],
                         TimeoutSeconds);
            Stop(pid);
            return 1;
        }
        fd_set readable;
        FD_ZERO(&readable);
        FD_SET(connection, &readable);
        timeval wait{0, 50'000}; // wake now and then to notice a program that has ended
        select(connection + 1, &readable, nullptr, nullptr, &wait);
    }
}
