#include "sweep/model_fit.h"

#include "sweep/curve_error.h"

#include <Eigen/Core>
#include <Eigen/LU>

#include <cminpack.h>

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

DriverModel ModelOf(const double* x, int parameters, const DriverModel& fixed) {
    DriverModel m = fixed;
    m.Re = x[ParamRe];
    m.Le = x[ParamLe];
    m.Res = x[ParamRes];
    m.Qms = x[ParamQms];
    m.Fs = x[ParamFs];
    if (parameters > ParamExponent)
        m.LeExponent = x[ParamExponent];
    return m;
}

// What the solver works in: MINPACK's lmder keeps everything in arrays its caller gives it, and
// these stay with the thread from one fit to the next. Fresh ones for every fit (a 2·N × 6
// Jacobian is ~190 kB for a 2,000-point curve) would go back to the system when freed and be
// faulted in again on the next fit, which cost as much as the fit's own arithmetic.
struct Workspace {
    std::vector<double> residuals, jacobian, diag, qtf, wa1, wa2, wa3, wa4;
    std::vector<int> pivots;

    void Resize(int values, int parameters) {
        const auto m = static_cast<std::size_t>(values), n = static_cast<std::size_t>(parameters);
        residuals.resize(m);
        jacobian.resize(m * n);
        wa4.resize(m);
        for (std::vector<double>* v : {&diag, &qtf, &wa1, &wa2, &wa3})
            v->resize(n);
        pivots.resize(n);
    }
};

// The residuals and their Jacobian, in the shape lmder asks for.
//
// The model is written out here rather than through Impedance(): without complex divisions,
// and with what depends on the point alone worked out once.
class Residuals {
public:
    struct Point {
        double frequency, inverseFrequency, omega, logOmega, inverseMagnitude, unitReal, unitImag;
    };

    Residuals(const Curve& curve, const DriverModel& start, int parameters,
              std::vector<Point>& points)
        : start_(start), parameters_(parameters), hasPhase_(curve.hasPhase), points_(points) {
        const bool lossy = parameters > ParamExponent;
        points_.clear();
        points_.reserve(curve.points.size());
        for (const CurvePoint& p : curve.points) {
            const double omega = 2 * std::numbers::pi * p.frequency;
            Point point{p.frequency, 1 / p.frequency, omega, 0.0, 1 / p.magnitude, 1.0, 0.0};
            if (lossy)
                point.logOmega = std::log(omega);
            if (hasPhase_) {
                const double phase = p.phase * std::numbers::pi / 180;
                point.unitReal = std::cos(phase);
                point.unitImag = std::sin(phase);
            }
            points_.push_back(point);
        }
    }

    int values() const { return static_cast<int>(points_.size()) * (hasPhase_ ? 2 : 1); }

    // False when a residual is not finite.
    bool Evaluate(const double* x, double* r) const {
        const Model model(x, start_, parameters_);
        double poison = 0.0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            const Complex z = model.at(p);
            if (hasPhase_) {
                // (Z − Zmeasured)/|Zmeasured| = Z/|Zmeasured| − e^(jφ)
                r[2 * i] = z.real() * p.inverseMagnitude - p.unitReal;
                r[2 * i + 1] = z.imag() * p.inverseMagnitude - p.unitImag;
                poison += Poison(r[2 * i]) + Poison(r[2 * i + 1]);
            } else {
                r[i] = std::abs(z) * p.inverseMagnitude - 1;
                poison += Poison(r[i]);
            }
        }
        ++evaluations_;
        return poison == 0.0;
    }

    // The whole Jacobian, by columns with a stride of `rows`, in one pass over the points. With
    // the phase, a point gives two rows, its real and its imaginary part; without, the
    // derivative of |Z|. False when an element is not finite.
    bool Differentiate(const double* x, double* jacobian, std::size_t rows) const {
        const Model model(x, start_, parameters_);
        const DriverModel& m = model.m;
        const double inverseFs = 1 / m.Fs;
        Complex dz[6];
        double poison = 0.0;
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            const double detuning = p.frequency * inverseFs - m.Fs * p.inverseFrequency;
            const double a = m.Qms * detuning;
            const double squared = 1 + a * a;
            // d/dt of Res/(1 + j·a(t)) = −j·Res·a'/(1 + ja)² = −Res·a'·(2a + j(1 − a²))/(1 + a²)²
            const double scale = -m.Res / (squared * squared);
            const Complex shape(2 * a, 1 - a * a);
            const Complex perHenry = model.coilPerHenry(p);
            dz[ParamRe] = 1.0;
            dz[ParamLe] = perHenry;
            dz[ParamRes] = Complex(1.0, -a) / squared;
            dz[ParamQms] = scale * detuning * shape;
            dz[ParamFs] =
                scale * m.Qms * (-p.frequency * inverseFs * inverseFs - p.inverseFrequency) * shape;
            if (model.lossy)
                dz[ParamExponent] = m.Le * perHenry * Complex(p.logOmega, std::numbers::pi / 2);
            if (hasPhase_) {
                double* row = jacobian + 2 * i;
                for (int k = 0; k < parameters_; ++k) {
                    const std::size_t column = static_cast<std::size_t>(k) * rows;
                    row[column] = dz[k].real() * p.inverseMagnitude;
                    row[column + 1] = dz[k].imag() * p.inverseMagnitude;
                    poison += Poison(row[column]) + Poison(row[column + 1]);
                }
            } else {
                // d|Z| = Re(conj(Z)·dZ)/|Z|
                const Complex z = model.at(p);
                const double factor = p.inverseMagnitude / std::abs(z);
                double* row = jacobian + i;
                for (int k = 0; k < parameters_; ++k) {
                    double& element = row[static_cast<std::size_t>(k) * rows];
                    element = (std::conj(z) * dz[k]).real() * factor;
                    poison += Poison(element);
                }
            }
        }
        return poison == 0.0;
    }

    int evaluations() const { return evaluations_; }

private:
    // 0 for a finite v, NaN for an infinite one or a NaN: a sum of these stays 0 exactly as long
    // as every value is finite, with no branch per value and no overflow, which a plain sum of
    // the values could reach.
    static double Poison(double v) { return v * 0.0; }

    // The model at x, with what is the same at every point worked out once.
    struct Model {
        Model(const double* x, const DriverModel& fixed, int parameters)
            : m(ModelOf(x, parameters, fixed)), lossy(parameters > ParamExponent),
              rotation(lossy ? std::polar(1.0, m.LeExponent * std::numbers::pi / 2)
                             : Complex(0.0, 1.0)) {}
        // (jω)^n = ω^n·e^(jnπ/2)
        Complex coilPerHenry(const Point& p) const {
            return lossy ? std::exp(m.LeExponent * p.logOmega) * rotation : Complex(0.0, p.omega);
        }
        Complex at(const Point& p) const {
            const double a = m.Qms * (p.frequency / m.Fs - m.Fs * p.inverseFrequency);
            const double motional = m.Res / (1 + a * a); // Res/(1 + ja) = Res·(1 − ja)/(1 + a²)
            return Complex(m.Re + motional, -a * motional) + m.Le * coilPerHenry(p);
        }
        DriverModel m;
        bool lossy;
        Complex rotation;
    };

    DriverModel start_;
    int parameters_;
    bool hasPhase_;
    std::vector<Point>& points_;
    mutable int evaluations_ = 0;
};

// lmder's callback: flag 1 asks for the residuals, 2 for the Jacobian; a negative answer stops
// the solver.
int Callback(void* residuals, int m, int, const double* x, double* r, double* jacobian, int rows,
             int flag) {
    const auto& self = *static_cast<const Residuals*>(residuals);
    if (flag == 1)
        return self.Evaluate(x, r) ? 0 : -1;
    if (flag == 2)
        return m <= rows && self.Differentiate(x, jacobian, static_cast<std::size_t>(rows)) ? 0
                                                                                            : -1;
    return 0;
}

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
// propagation. The Jacobian goes into the solver's own array, which it no longer needs.
void StandardErrors(const Residuals& residuals, const Vector& x, const Vector& r,
                    std::vector<double>& storage, ModelFit& fit) {
    const double freedom = static_cast<double>(r.size() - x.size());
    if (freedom <= 0)
        return;
    if (!residuals.Differentiate(x.data(), storage.data(), static_cast<std::size_t>(r.size())))
        return;
    const Eigen::Map<const Matrix> jacobian(storage.data(), r.size(), x.size());
    Matrix normal = Matrix::Zero(x.size(), x.size());
    normal.selfadjointView<Eigen::Lower>().rankUpdate(jacobian.adjoint());
    normal = normal.selfadjointView<Eigen::Lower>();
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
    x.head<5>() << start.Re, start.Le, start.Res, start.Qms, start.Fs;
    if (lossy)
        x[ParamExponent] = start.LeExponent;
    DriverModel fixed = start;
    fixed.LeExponent = 1.0;

    thread_local Workspace work;
    thread_local std::vector<Residuals::Point> points;
    Residuals residuals(curve, fixed, parameters, points);
    const int values = residuals.values();
    if (values < parameters)
        throw CurveError(CurveProblem::FitFailed);
    work.Resize(values, parameters);

    // Scaled by the Jacobian's column norms (mode 1), MINPACK's default step bound (factor 100).
    int functionCalls = 0, jacobianCalls = 0;
    lmder(Callback, &residuals, values, parameters, x.data(), work.residuals.data(),
          work.jacobian.data(), values, 1e-12, 1e-12, 0.0, 400, work.diag.data(), 1, 100.0, 0,
          &functionCalls, &jacobianCalls, work.pivots.data(), work.qtf.data(), work.wa1.data(),
          work.wa2.data(), work.wa3.data(), work.wa4.data());

    ModelFit fit;
    fit.model = ModelOf(x.data(), parameters, fixed);
    fit.lossy = lossy;
    fit.evaluations = residuals.evaluations();
    Vector r(values);
    if (!Usable(fit.model) || !residuals.Evaluate(x.data(), r.data()))
        throw CurveError(CurveProblem::FitFailed);
    fit.relativeRms = r.stableNorm() / std::sqrt(static_cast<double>(r.size()));
    fit.noise = NeighbourNoise(r, curve.hasPhase ? 2 : 1);
    if (!std::isfinite(fit.relativeRms) || !std::isfinite(fit.noise))
        throw CurveError(CurveProblem::FitFailed); // a model that misses by ~1e154 and more
    StandardErrors(residuals, x, r, work.jacobian, fit);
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

FitLinearisation LineariseFit(const Curve& curve, const DriverModel& model, bool lossy) {
    const int parameters = lossy ? ParamExponent + 1 : ParamExponent;
    std::vector<Residuals::Point> points;
    const Residuals residuals(curve, model, parameters, points);
    const double x[] = {model.Re, model.Le, model.Res, model.Qms, model.Fs, model.LeExponent};
    const auto rows = static_cast<std::size_t>(residuals.values());
    FitLinearisation out;
    out.residuals.resize(rows);
    std::vector<double> columns(rows * static_cast<std::size_t>(parameters));
    residuals.Evaluate(x, out.residuals.data());
    residuals.Differentiate(x, columns.data(), rows);
    out.jacobian.assign(rows, std::vector<double>(static_cast<std::size_t>(parameters)));
    for (std::size_t row = 0; row < rows; ++row) {
        for (std::size_t k = 0; k < static_cast<std::size_t>(parameters); ++k) {
            out.jacobian[row][k] = columns[k * rows + row];
        }
    }
    return out;
}

} // namespace vufelor::sweep
