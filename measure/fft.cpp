/*
 * Runs one-dimensional real transforms through FFTW, forward and back. Each call allocates its own
 * arrays, makes a plan for them, fills them, executes and copies the result into a vector, so
 * calls share nothing but the planner's lock. Buffer and Plan free what they hold when an
 * exception leaves early.
 */
#include "measure/fft.h"

#include <fftw3.h>

#include <algorithm>
#include <mutex>
#include <new>

namespace vufelor::measure {
namespace {

std::mutex& PlannerLock() {
    static std::mutex lock;
    return lock;
}

// FFTW's aligned arrays, released however the transform ends.
template <typename T> struct Buffer {
    explicit Buffer(std::size_t n) : data(static_cast<T*>(fftw_malloc(sizeof(T) * n))) {
        if (!data) {
            throw std::bad_alloc();
        }
    }
    ~Buffer() { fftw_free(data); }
    Buffer(const Buffer&) = delete;
    Buffer& operator=(const Buffer&) = delete;
    T* data;
};

struct Plan {
    explicit Plan(fftw_plan made) : plan(made) {
        if (!plan) {
            throw std::bad_alloc();
        }
    }
    ~Plan() {
        // Destroying a plan touches the planner's shared state just as making one does, so it
        // takes the same lock.
        const std::lock_guard lock(PlannerLock());
        fftw_destroy_plan(plan);
    }
    Plan(const Plan&) = delete;
    Plan& operator=(const Plan&) = delete;
    fftw_plan plan;
};

} // namespace

std::size_t FastLength(std::size_t n) {
    // Divides out the small factors and accepts a length that leaves 1: 97 is prime, but 98 = 2 ·
    // 7 · 7 passes. The search ends at a power of two at the latest, and 0 gives 1.
    for (std::size_t length = std::max<std::size_t>(n, 1);; ++length) {
        std::size_t rest = length;
        for (const std::size_t factor : {2, 3, 5, 7}) {
            while (rest % factor == 0) {
                rest /= factor;
            }
        }
        if (rest == 1) {
            return length;
        }
    }
}

std::vector<std::complex<double>> RealSpectrum(std::span<const double> samples, std::size_t n) {
    Buffer<double> in(n);
    Buffer<fftw_complex> out(n / 2 + 1);
    const auto plan = [&] {
        const std::lock_guard lock(PlannerLock());
        return fftw_plan_dft_r2c_1d(static_cast<int>(n), in.data, out.data, FFTW_ESTIMATE);
    }();
    // The lambda has released the lock by now, which matters because the destructor takes it again
    // and the mutex is not recursive. Declared after the buffers, the plan is destroyed before
    // them.
    const Plan owned(plan);
    const std::size_t used = std::min(n, samples.size());
    std::copy_n(samples.begin(), used, in.data);
    std::fill(in.data + used, in.data + n, 0.0);
    fftw_execute(owned.plan);
    std::vector<std::complex<double>> bins(n / 2 + 1);
    for (std::size_t i = 0; i < bins.size(); ++i) {
        bins[i] = {out.data[i][0], out.data[i][1]};
    }
    return bins;
}

std::vector<double> InverseRealSpectrum(std::span<const std::complex<double>> bins, std::size_t n) {
    Buffer<fftw_complex> in(n / 2 + 1);
    Buffer<double> out(n);
    const auto plan = [&] {
        const std::lock_guard lock(PlannerLock());
        return fftw_plan_dft_c2r_1d(static_cast<int>(n), in.data, out.data, FFTW_ESTIMATE);
    }();
    const Plan owned(plan);
    for (std::size_t i = 0; i < n / 2 + 1; ++i) {
        // Bins beyond those given count as zero, and surplus ones are ignored.
        const std::complex<double> bin = i < bins.size() ? bins[i] : 0.0;
        in.data[i][0] = bin.real();
        in.data[i][1] = bin.imag();
    }
    fftw_execute(owned.plan);
    std::vector<double> samples(out.data, out.data + n);
    for (double& sample : samples) {
        // FFTW leaves its transforms unscaled, so forward and back would multiply the samples by
        // n.
        sample /= static_cast<double>(n);
    }
    return samples;
}

} // namespace vufelor::measure
