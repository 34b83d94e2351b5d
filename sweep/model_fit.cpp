#include "sweep/model_fit.h"

#include "sweep/curve_error.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <unsupported/Eigen/NonLinearOptimization>

#include <algorithm>
#include <cmath>
#include <complex>
#include <numbers>
#include <vector>

namespace vufelor::sweep {
namespace {

using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;
using Complex = std::complex<double>;

// Parameter order in the solver's vector.
enum { ParamRe, ParamLe, ParamRes, ParamQms, ParamFs, ParamExponent };

DriverModel ModelOf(const Vector& x, const DriverModel& fixed) {
    DriverModel m = fixed;
    m.Re = x[ParamRe];
    m.Le = x[ParamLe];
    m.Res = x[ParamRes];
    m.Qms = x[ParamQms];
    m.Fs = x[ParamFs];
    if (x.size() > ParamExponent)
        m.LeExponent = x[ParamExponent];
    return m;
}

// The residuals and their Jacobian, in the shape Eigen's MINPACK port expects.
class Residuals {
public:
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Vector;
    using ValueType = Vector;
    using JacobianType = Matrix;

    Residuals(const Curve& curve, const DriverModel& start, int parameters)
        : curve_(curve), start_(start), parameters_(parameters) {
        for (const CurvePoint& p : curve.points)
            measured_.push_back(std::polar(p.magnitude, p.phase * std::numbers::pi / 180));
    }

    int inputs() const { return parameters_; }
    int values() const {
        return static_cast<int>(curve_.points.size()) * (curve_.hasPhase ? 2 : 1);
    }

    int operator()(const Vector& x, Vector& r) const {
        const DriverModel m = ModelOf(x, start_);
        for (std::size_t i = 0; i < measured_.size(); ++i) {
            const Complex z = Impedance(m, curve_.points[i].frequency);
            const double scale = curve_.points[i].magnitude;
            if (curve_.hasPhase) {
                const Complex d = (z - measured_[i]) / scale;
                r[2 * i] = d.real();
                r[2 * i + 1] = d.imag();
            } else {
                r[i] = (std::abs(z) - scale) / scale;
            }
        }
        ++evaluations_;
        return r.allFinite() ? 0 : -1; // a negative answer stops the solver
    }

    int df(const Vector& x, Matrix& jacobian) const {
        const DriverModel m = ModelOf(x, start_);
        Complex dz[6];
        for (std::size_t i = 0; i < measured_.size(); ++i) {
            const double f = curve_.points[i].frequency;
            const double omega = 2 * std::numbers::pi * f;
            const double detuning = f / m.Fs - m.Fs / f;
            const Complex denominator(1.0, m.Qms * detuning);
            const Complex square = denominator * denominator;
            const Complex coil = CoilReactance(m, f);
            dz[ParamRe] = 1.0;
            dz[ParamLe] = parameters_ > ParamExponent
                              ? std::pow(omega, m.LeExponent) *
                                    std::polar(1.0, m.LeExponent * std::numbers::pi / 2)
                              : Complex(0.0, omega);
            dz[ParamRes] = 1.0 / denominator;
            dz[ParamQms] = -m.Res * Complex(0.0, detuning) / square;
            dz[ParamFs] = -m.Res * Complex(0.0, m.Qms * (-f / (m.Fs * m.Fs) - 1.0 / f)) / square;
            if (parameters_ > ParamExponent)
                dz[ParamExponent] = coil * Complex(std::log(omega), std::numbers::pi / 2);

            const double scale = curve_.points[i].magnitude;
            if (curve_.hasPhase) {
                for (int k = 0; k < parameters_; ++k) {
                    jacobian(2 * i, k) = dz[k].real() / scale;
                    jacobian(2 * i + 1, k) = dz[k].imag() / scale;
                }
            } else {
                const Complex z = Impedance(m, f);
                const double magnitude = std::abs(z);
                for (int k = 0; k < parameters_; ++k)
                    jacobian(i, k) = (std::conj(z) * dz[k]).real() / magnitude / scale;
            }
        }
        return jacobian.allFinite() ? 0 : -1;
    }

    int evaluations() const { return evaluations_; }

private:
    const Curve& curve_;
    DriverModel start_;
    int parameters_;
    std::vector<Complex> measured_;
    mutable int evaluations_ = 0;
};

bool Usable(const DriverModel& m) {
    const double values[] = {m.Re, m.Le, m.Res, m.Qms, m.Fs, m.LeExponent};
    return std::all_of(std::begin(values), std::end(values),
                       [](double v) { return std::isfinite(v); }) &&
           m.Re > 0 && m.Res > 0 && m.Qms > 0 && m.Fs > 0;
}

// Var(r[i+1] - r[i]) = 2σ² for independent noise; residuals of a missing feature change slowly
// from point to point and cancel in the differences.
double NeighbourNoise(const Vector& r, int stride) {
    double squares = 0.0;
    Eigen::Index count = 0;
    for (Eigen::Index i = stride; i < r.size(); ++i, ++count)
        squares += (r[i] - r[i - stride]) * (r[i] - r[i - stride]);
    return count > 0 ? std::sqrt(squares / (2.0 * static_cast<double>(count))) : 0.0;
}

// Covariance = s²·(JᵀJ)⁻¹ with s² the residuals' variance; Qes = Qms·Re/Res by first-order
// propagation.
void StandardErrors(const Residuals& residuals, const Vector& x, const Vector& r, ModelFit& fit) {
    Matrix jacobian(residuals.values(), residuals.inputs());
    if (residuals.df(x, jacobian) != 0)
        return;
    const double freedom = static_cast<double>(r.size() - x.size());
    if (freedom <= 0)
        return;
    const Matrix normal = jacobian.transpose() * jacobian;
    const Eigen::FullPivLU<Matrix> lu(normal);
    if (!lu.isInvertible())
        return;
    const Matrix covariance = lu.inverse() * (r.squaredNorm() / freedom);
    Vector gradient = Vector::Zero(x.size()); // of ln Qes
    gradient[ParamQms] = 1 / x[ParamQms];
    gradient[ParamRe] = 1 / x[ParamRe];
    gradient[ParamRes] = -1 / x[ParamRes];
    const double qesVariance = gradient.dot(covariance * gradient);
    fit.fsError = std::sqrt(std::max(0.0, covariance(ParamFs, ParamFs)));
    fit.qmsError = std::sqrt(std::max(0.0, covariance(ParamQms, ParamQms)));
    fit.qesError = ElectricalQ(fit.model) * std::sqrt(std::max(0.0, qesVariance));
    if (!std::isfinite(fit.fsError) || !std::isfinite(fit.qmsError) || !std::isfinite(fit.qesError))
        fit.fsError = fit.qmsError = fit.qesError = 0.0;
}

} // namespace

DriverModel FitStart(const Curve& curve, const Readings& readings, double re) {
    DriverModel start;
    start.Re = re;
    start.Fs = readings.Fs;
    start.Res = readings.Rmax - re;
    start.Qms = ReadingsQms(readings, re);
    // Far above the resonance the motional branch has faded: what is left beyond Re is the
    // coil's reactance.
    const CurvePoint& top = curve.points.back();
    const double omega = 2 * std::numbers::pi * top.frequency;
    const double reactance =
        curve.hasPhase ? top.magnitude * std::sin(top.phase * std::numbers::pi / 180)
                       : std::sqrt(std::max(0.0, top.magnitude * top.magnitude - re * re));
    start.Le = std::max(reactance / omega, 1e-6);
    if (!std::isfinite(start.Le))
        start.Le = 1e-6;
    return start;
}

ModelFit FitFrom(const Curve& curve, const DriverModel& start, bool lossy) {
    const int parameters = lossy ? 6 : 5;
    Vector x(parameters);
    x << start.Re, start.Le, start.Res, start.Qms, start.Fs;
    if (lossy)
        x[ParamExponent] = start.LeExponent;
    DriverModel fixed = start;
    fixed.LeExponent = 1.0;

    Residuals residuals(curve, fixed, parameters);
    if (residuals.values() < parameters)
        throw CurveError(CurveProblem::FitFailed);
    Eigen::LevenbergMarquardt<Residuals> solver(residuals);
    solver.parameters.maxfev = 400;
    solver.parameters.ftol = 1e-12;
    solver.parameters.xtol = 1e-12;
    solver.minimize(x);

    ModelFit fit;
    fit.model = ModelOf(x, fixed);
    fit.lossy = lossy;
    fit.evaluations = residuals.evaluations();
    Vector r(residuals.values());
    if (!Usable(fit.model) || residuals(x, r) != 0)
        throw CurveError(CurveProblem::FitFailed);
    fit.relativeRms = std::sqrt(r.squaredNorm() / static_cast<double>(r.size()));
    fit.noise = NeighbourNoise(r, curve.hasPhase ? 2 : 1);
    StandardErrors(residuals, x, r, fit);
    return fit;
}

ModelFit FitModel(const Curve& curve, const Readings& readings, double re) {
    const ModelFit plain = FitFrom(curve, FitStart(curve, readings, re), false);

    // The lossy coil starts a little below a plain inductance, matched at the top of the curve.
    DriverModel start = plain.model;
    start.LeExponent = 0.9;
    const double omega = 2 * std::numbers::pi * curve.points.back().frequency;
    start.Le = plain.model.Le * std::pow(omega, 1 - start.LeExponent);
    ModelFit lossy;
    try {
        lossy = FitFrom(curve, start, true);
    } catch (const CurveError&) {
        return plain;
    }
    // An extra parameter always lowers the sum of squares a little. Keep it only when the drop
    // is far beyond chance (F statistic above 10, about 0.2 % odds for pure noise), and when it
    // makes a real lossy coil of it.
    const double m = plain.relativeRms * plain.relativeRms;
    const double l = lossy.relativeRms * lossy.relativeRms;
    const double values = static_cast<double>(curve.points.size() * (curve.hasPhase ? 2 : 1));
    const double fStatistic = (m - l) * values / (l * (values - 6));
    const bool better = l < 0.95 * m && fStatistic > 10 && lossy.model.LeExponent > 0 &&
                        lossy.model.LeExponent < 0.99 && lossy.model.Le > 0;
    return better ? lossy : plain;
}

} // namespace vufelor::sweep
