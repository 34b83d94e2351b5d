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

// The residuals and their Jacobian, in the shape Eigen's MINPACK port expects. The Jacobian is
// worked out a row at a time; the standard errors fold the rows straight into JᵀJ.
//
// The model is written out here rather than through Impedance(): without complex divisions,
// and with what depends on the point alone worked out once.
class Residuals {
public:
    using Scalar = double;
    enum { InputsAtCompileTime = Eigen::Dynamic, ValuesAtCompileTime = Eigen::Dynamic };
    using InputType = Vector;
    using ValueType = Vector;
    using JacobianType = Matrix;

    Residuals(const Curve& curve, const DriverModel& start, int parameters)
        : start_(start), parameters_(parameters), hasPhase_(curve.hasPhase) {
        for (const CurvePoint& p : curve.points) {
            const Complex z = std::polar(1.0, p.phase * std::numbers::pi / 180);
            const double omega = 2 * std::numbers::pi * p.frequency;
            points_.push_back(
                {p.frequency, omega, std::log(omega), 1 / p.magnitude, z.real(), z.imag()});
        }
    }

    int inputs() const { return parameters_; }
    int values() const { return static_cast<int>(points_.size()) * (hasPhase_ ? 2 : 1); }

    int operator()(const Vector& x, Vector& r) const {
        const Model model(x, start_, parameters_);
        for (std::size_t i = 0; i < points_.size(); ++i) {
            const Point& p = points_[i];
            const Complex z = model.at(p);
            if (hasPhase_) {
                // (Z − Zmeasured)/|Zmeasured| = Z/|Zmeasured| − e^(jφ)
                r[2 * i] = z.real() * p.inverseMagnitude - p.unitReal;
                r[2 * i + 1] = z.imag() * p.inverseMagnitude - p.unitImag;
            } else {
                r[i] = std::abs(z) * p.inverseMagnitude - 1;
            }
        }
        ++evaluations_;
        return r.allFinite() ? 0 : -1; // a negative answer stops the solver
    }

    // Row rownb − 2 of the Jacobian (MINPACK counts the rows from 2). With the phase, a point
    // gives two rows, its real and its imaginary part: the second comes from the first's work.
    int df(const Vector& x, Vector& row, int rownb) const {
        const std::size_t index = static_cast<std::size_t>(rownb - 2);
        const std::size_t point = hasPhase_ ? index / 2 : index;
        if (point >= points_.size())
            return -1;
        if (!hasPhase_ || index % 2 == 0)
            Derivatives(Model(x, start_, parameters_), points_[point]);
        const double factor = points_[point].inverseMagnitude;
        for (int k = 0; k < parameters_; ++k) {
            if (!hasPhase_)
                row[k] = (std::conj(lastZ_) * lastDz_[k]).real() * factor / std::abs(lastZ_);
            else
                row[k] = (index % 2 == 0 ? lastDz_[k].real() : lastDz_[k].imag()) * factor;
        }
        return row.allFinite() ? 0 : -1;
    }

    // The whole Jacobian at once, for MINPACK's lmder.
    int df(const Vector& x, Matrix& jacobian) const {
        Vector row(parameters_);
        for (int i = 0; i < values(); ++i) {
            if (df(x, row, i + 2) != 0)
                return -1;
            jacobian.row(i) = row.transpose();
        }
        return 0;
    }

    int evaluations() const { return evaluations_; }

private:
    struct Point {
        double frequency, omega, logOmega, inverseMagnitude, unitReal, unitImag;
    };

    // The model at x, with what is the same at every point worked out once.
    struct Model {
        Model(const Vector& x, const DriverModel& fixed, int parameters)
            : m(ModelOf(x, fixed)), lossy(parameters > ParamExponent),
              rotation(std::polar(1.0, m.LeExponent * std::numbers::pi / 2)) {}
        // (jω)^n = ω^n·e^(jnπ/2)
        Complex coilPerHenry(const Point& p) const {
            return lossy ? std::exp(m.LeExponent * p.logOmega) * rotation : Complex(0.0, p.omega);
        }
        Complex at(const Point& p) const {
            const double a = m.Qms * (p.frequency / m.Fs - m.Fs / p.frequency);
            const double motional = m.Res / (1 + a * a); // Res/(1 + ja) = Res·(1 − ja)/(1 + a²)
            return Complex(m.Re + motional, -a * motional) + m.Le * coilPerHenry(p);
        }
        DriverModel m;
        bool lossy;
        Complex rotation;
    };

    void Derivatives(const Model& model, const Point& p) const {
        const DriverModel& m = model.m;
        const double detuning = p.frequency / m.Fs - m.Fs / p.frequency;
        const double a = m.Qms * detuning;
        const double squared = 1 + a * a;
        // d/dt of Res/(1 + j·a(t)) = −j·Res·a'/(1 + ja)² = −Res·a'·(2a + j(1 − a²))/(1 + a²)²
        const double scale = -m.Res / (squared * squared);
        const Complex shape(2 * a, 1 - a * a);
        const Complex perHenry = model.coilPerHenry(p);
        lastDz_[ParamRe] = 1.0;
        lastDz_[ParamLe] = perHenry;
        lastDz_[ParamRes] = Complex(1.0, -a) / squared;
        lastDz_[ParamQms] = scale * detuning * shape;
        lastDz_[ParamFs] =
            scale * m.Qms * (-p.frequency / (m.Fs * m.Fs) - 1.0 / p.frequency) * shape;
        lastDz_[ParamExponent] = m.Le * perHenry * Complex(p.logOmega, std::numbers::pi / 2);
        if (!hasPhase_)
            lastZ_ = model.at(p);
    }

    DriverModel start_;
    int parameters_;
    bool hasPhase_;
    std::vector<Point> points_;
    mutable int evaluations_ = 0;
    mutable Complex lastDz_[6];
    mutable Complex lastZ_;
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
    const double freedom = static_cast<double>(r.size() - x.size());
    if (freedom <= 0)
        return;
    Matrix normal = Matrix::Zero(x.size(), x.size());
    Vector row(x.size());
    for (int i = 0; i < residuals.values(); ++i) {
        if (residuals.df(x, row, i + 2) != 0)
            return;
        normal.selfadjointView<Eigen::Lower>().rankUpdate(row);
    }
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
    fit.relativeRms = r.stableNorm() / std::sqrt(static_cast<double>(r.size()));
    fit.noise = NeighbourNoise(r, curve.hasPhase ? 2 : 1);
    if (!std::isfinite(fit.relativeRms) || !std::isfinite(fit.noise))
        throw CurveError(CurveProblem::FitFailed); // a model that misses by ~1e154 and more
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
