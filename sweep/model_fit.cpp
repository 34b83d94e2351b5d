#include "sweep/model_fit.h"

#include "sweep/curve_error.h"

#include <Eigen/Core>
#include <Eigen/LU>
#include <Eigen/QR>

#include <cminpack.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace vufelor::sweep {
namespace {

using Vector = Eigen::VectorXd;
using Matrix = Eigen::MatrixXd;
using Complex = std::complex<double>;

constexpr int None = -1;

// Where each parameter sits in the solver's vector. Positive quantities are solved for as their
// logarithms: they stay positive, and a relative step means the same for 1 µH as for 10 Ω.
struct Layout {
    int le = None, exponent = None, r2 = None, l2 = None, k = None, r3 = None, l3 = None;
    int qes = None, qms = None, fs = None, creep = None, mms = None;
    int size = 0;

    Layout(const ModelChoice& choice, std::size_t weightedCurves) {
        le = size++;
        if (choice.coil == CoilKind::Leach) {
            exponent = size++;
        }
        if (HasSection2(choice.coil)) {
            r2 = size++;
            l2 = size++;
        }
        if (HasSemiInductance(choice.coil)) {
            k = size++;
        }
        if (HasSection3(choice.coil)) {
            r3 = size++;
            l3 = size++;
        }
        qes = size++;
        qms = size++;
        fs = size++;
        if (choice.creep) {
            creep = size++;
        }
        if (weightedCurves > 0) {
            mms = size++;
        }
    }
};

struct Parameters {
    DriverModel model;
    double mms = 0.0; // g, with weighted curves
};

Parameters Decode(const Layout& layout, const double* x, const DriverModel& fixed) {
    Parameters p{fixed, 0.0};
    DriverModel& m = p.model;
    m.Le = std::exp(x[layout.le]);
    if (layout.exponent != None) {
        m.LeExponent = x[layout.exponent];
    }
    if (layout.r2 != None) {
        m.R2 = std::exp(x[layout.r2]);
        m.L2 = std::exp(x[layout.l2]);
    }
    if (layout.k != None) {
        m.K = std::exp(x[layout.k]);
    }
    if (layout.r3 != None) {
        m.R3 = std::exp(x[layout.r3]);
        m.L3 = std::exp(x[layout.l3]);
    }
    m.Qms = std::exp(x[layout.qms]);
    m.Res = m.Re * m.Qms / std::exp(x[layout.qes]); // Res = Re·Qms/Qes
    m.Fs = std::exp(x[layout.fs]);
    if (layout.creep != None) {
        m.creep = x[layout.creep];
    }
    if (layout.mms != None) {
        p.mms = std::exp(x[layout.mms]);
    }
    return p;
}

Vector Encode(const Layout& layout, const Parameters& p) {
    const DriverModel& m = p.model;
    Vector x(layout.size);
    x[layout.le] = std::log(m.Le);
    if (layout.exponent != None) {
        x[layout.exponent] = m.LeExponent;
    }
    if (layout.r2 != None) {
        x[layout.r2] = std::log(m.R2);
        x[layout.l2] = std::log(m.L2);
    }
    if (layout.k != None) {
        x[layout.k] = std::log(m.K);
    }
    if (layout.r3 != None) {
        x[layout.r3] = std::log(m.R3);
        x[layout.l3] = std::log(m.L3);
    }
    x[layout.qes] = std::log(ElectricalQ(m));
    x[layout.qms] = std::log(m.Qms);
    x[layout.fs] = std::log(m.Fs);
    if (layout.creep != None) {
        x[layout.creep] = m.creep;
    }
    if (layout.mms != None) {
        x[layout.mms] = std::log(p.mms);
    }
    return x;
}

// One curve's points as the residuals need them, with what depends on the point alone worked
// out once.
struct Point {
    double frequency;
    double inverseMagnitude;
    Complex unit; // e^(jφ) of the measurement
};

struct Block {
    std::vector<Point> points;
    bool hasPhase = false;
    double mass = 0.0; // g; 0 for the free curve
    int values() const { return static_cast<int>(points.size()) * (hasPhase ? 2 : 1); }
};

Block MakeBlock(const Curve& curve, double mass) {
    Block block;
    block.hasPhase = curve.hasPhase;
    block.mass = mass;
    block.points.reserve(curve.points.size());
    for (const CurvePoint& p : curve.points) {
        block.points.push_back({p.frequency, 1 / p.magnitude,
                                curve.hasPhase ? std::polar(1.0, p.phase * std::numbers::pi / 180)
                                               : Complex(1.0, 0.0)});
    }
    return block;
}

// The curve's points up to the top of the band fitted.
Curve InBand(const Curve& curve, double top) {
    Curve in = curve;
    std::erase_if(in.points, [top](const CurvePoint& p) { return p.frequency > top; });
    return in;
}

// Every k-th point of each curve, k chosen so that none keeps more than maxPoints.
std::vector<Block> Thinned(const std::vector<Block>& blocks, std::size_t maxPoints) {
    std::vector<Block> thinned;
    for (const Block& block : blocks) {
        Block t = block;
        const std::size_t stride = (block.points.size() + maxPoints - 1) / maxPoints;
        if (stride > 1) {
            t.points.clear();
            for (std::size_t i = 0; i < block.points.size(); i += stride) {
                t.points.push_back(block.points[i]);
            }
        }
        thinned.push_back(std::move(t));
    }
    return thinned;
}

class Problem {
public:
    Problem(std::vector<Block> blocks, const Layout& layout, const DriverModel& fixed)
        : blocks_(std::move(blocks)), layout_(layout), fixed_(fixed) {}

    int values() const {
        int n = 0;
        for (const Block& b : blocks_) {
            n += b.values();
        }
        return n;
    }

    // False when a residual is not finite.
    bool Evaluate(const double* x, double* r) const {
        ++evaluations_;
        const Parameters p = Decode(layout_, x, fixed_);
        double poison = 0.0;
        for (const Block& block : blocks_) {
            const double massFactor = block.mass > 0 ? 1 + block.mass / p.mms : 1.0;
            for (const Point& point : block.points) {
                const Complex z = Impedance(p.model, point.frequency, massFactor);
                if (block.hasPhase) {
                    // (Z − Zmeasured)/|Zmeasured| = Z/|Zmeasured| − e^(jφ)
                    *r++ = z.real() * point.inverseMagnitude - point.unit.real();
                    *r++ = z.imag() * point.inverseMagnitude - point.unit.imag();
                    poison += Poison(r[-1]) + Poison(r[-2]);
                } else {
                    *r++ = std::abs(z) * point.inverseMagnitude - 1;
                    poison += Poison(r[-1]);
                }
            }
        }
        return poison == 0.0;
    }

    // The relative noise of all curves: each curve's from the differences of neighbouring
    // residuals (Var(r[i+1] − r[i]) = 2σ² for independent noise; a missing feature changes
    // slowly from point to point and cancels), pooled.
    double Noise(const Vector& r) const {
        double squares = 0.0;
        double count = 0.0;
        Eigen::Index offset = 0;
        for (const Block& block : blocks_) {
            const int stride = block.hasPhase ? 2 : 1;
            for (Eigen::Index i = offset + stride; i < offset + block.values(); ++i) {
                const double d = r[i] - r[i - stride];
                squares += d * d;
                ++count;
            }
            offset += block.values();
        }
        return count > 0 ? std::sqrt(squares / (2 * count)) : 0.0;
    }

    int evaluations() const { return evaluations_; }
    const Layout& layout() const { return layout_; }
    const DriverModel& fixed() const { return fixed_; }

private:
    // 0 for a finite v, NaN otherwise: a sum of these stays 0 exactly as long as every value is
    // finite, with no overflow that a plain sum of the values could reach.
    static double Poison(double v) { return v * 0.0; }

    std::vector<Block> blocks_;
    Layout layout_;
    DriverModel fixed_;
    mutable int evaluations_ = 0;
};

int Callback(void* problem, int, int, const double* x, double* r, int) {
    return static_cast<const Problem*>(problem)->Evaluate(x, r) ? 0 : -1;
}

bool Usable(const Parameters& p, const Layout& layout) {
    const DriverModel& m = p.model;
    const double values[] = {m.Le, m.LeExponent, m.R2,  m.L2, m.K,     m.R3,
                             m.L3, m.Res,        m.Qms, m.Fs, m.creep, p.mms};
    const auto finite = [](double v) { return std::isfinite(v); };
    if (!std::all_of(std::begin(values), std::end(values), finite)) {
        return false;
    }
    if (!(m.Res > 0 && m.Qms > 0 && m.Fs > 0)) {
        return false;
    }
    // A resonance so broad that its width F2 − F1, or so faint that its Qes, is no number is
    // none: a solver that ran off to Qms of 1e-229 has found no driver.
    if (!std::isfinite(std::sqrt((m.Re + m.Res) / m.Re) * m.Fs / m.Qms) ||
        !std::isfinite(ElectricalQ(m))) {
        return false;
    }
    if (layout.exponent != None && !(m.LeExponent > 0 && m.LeExponent <= 1.5)) {
        return false;
    }
    return layout.mms == None || p.mms > 0;
}

struct Solution {
    Vector x;
    double sumOfSquares = std::numeric_limits<double>::infinity();
};

// Levenberg–Marquardt from one start, derivatives by forward differences.
Solution Solve(const Problem& problem, Vector x) {
    const int m = problem.values(), n = static_cast<int>(x.size());
    std::vector<double> r(static_cast<std::size_t>(m)), jacobian(static_cast<std::size_t>(m) * n),
        wa4(static_cast<std::size_t>(m)), diag(static_cast<std::size_t>(n)),
        qtf(static_cast<std::size_t>(n)), wa1(static_cast<std::size_t>(n)),
        wa2(static_cast<std::size_t>(n)), wa3(static_cast<std::size_t>(n));
    std::vector<int> pivots(static_cast<std::size_t>(n));
    int calls = 0;
    lmdif(Callback, const_cast<Problem*>(&problem), m, n, x.data(), r.data(), 1e-12, 1e-12, 0.0,
          300 * (n + 1), 1e-14, diag.data(), 1, 100.0, 0, &calls, jacobian.data(), m, pivots.data(),
          qtf.data(), wa1.data(), wa2.data(), wa3.data(), wa4.data());
    Solution solution{x};
    Vector residuals(m);
    if (Usable(Decode(problem.layout(), x.data(), problem.fixed()), problem.layout()) &&
        problem.Evaluate(x.data(), residuals.data())) {
        solution.sumOfSquares = residuals.squaredNorm();
    }
    return solution;
}

// Covariance = s²·(JᵀJ)⁻¹ of the driver's own parameters (Qes, Qms, Fs, creep, Mms) in the
// solver's logarithmic terms, s² the residuals' variance, J by central differences. The coil's
// parameters can trade against each other (on a curve without phase, or when one of them has run
// off to where it no longer matters), so they are profiled out: the driver's block is A − B·D⁺·Bᵀ,
// with D⁺ the pseudo-inverse of the others' block, which leaves out only the directions the curves
// cannot tell. The others' variances stay NaN. Empty when the curves cannot tell the driver's
// parameters.
std::optional<Matrix> Covariance(const Problem& problem, const Vector& x, const Vector& r,
                                 const std::vector<int>& driverParameters) {
    const double freedom = static_cast<double>(r.size() - x.size());
    if (freedom <= 0) {
        return std::nullopt;
    }
    Matrix jacobian(r.size(), x.size());
    Vector plus(r.size()), minus(r.size());
    for (Eigen::Index k = 0; k < x.size(); ++k) {
        const double step = 1e-6 * std::max(1.0, std::abs(x[k]));
        Vector shifted = x;
        shifted[k] = x[k] + step;
        if (!problem.Evaluate(shifted.data(), plus.data())) {
            return std::nullopt;
        }
        shifted[k] = x[k] - step;
        if (!problem.Evaluate(shifted.data(), minus.data())) {
            return std::nullopt;
        }
        jacobian.col(k) = (plus - minus) / (2 * step);
    }
    std::vector<int> coil;
    for (int k = 0; k < x.size(); ++k) {
        if (std::find(driverParameters.begin(), driverParameters.end(), k) ==
            driverParameters.end()) {
            coil.push_back(k);
        }
    }
    const auto columns = [&](const std::vector<int>& which) {
        Matrix m(r.size(), static_cast<Eigen::Index>(which.size()));
        for (std::size_t i = 0; i < which.size(); ++i) {
            const double norm = jacobian.col(which[i]).norm();
            // Unit columns, so that the rank is judged on shape, not on units.
            m.col(static_cast<Eigen::Index>(i)) =
                norm > 0 ? Vector(jacobian.col(which[i]) / norm) : Vector::Zero(r.size());
        }
        return m;
    };
    const Matrix driver = columns(driverParameters), coilColumns = columns(coil);
    Matrix schur = driver.transpose() * driver;
    if (!coil.empty()) {
        Eigen::CompleteOrthogonalDecomposition<Matrix> coilBlock(coilColumns.transpose() *
                                                                 coilColumns);
        coilBlock.setThreshold(1e-12);
        const Matrix cross = driver.transpose() * coilColumns;
        schur -= cross * coilBlock.pseudoInverse() * cross.transpose();
    }
    const Eigen::FullPivLU<Matrix> lu(schur);
    if (!lu.isInvertible()) {
        return std::nullopt;
    }
    const Matrix inverse = lu.inverse() * (r.squaredNorm() / freedom);
    Matrix covariance =
        Matrix::Constant(x.size(), x.size(), std::numeric_limits<double>::quiet_NaN());
    for (std::size_t i = 0; i < driverParameters.size(); ++i) {
        for (std::size_t j = 0; j < driverParameters.size(); ++j) {
            covariance(driverParameters[i], driverParameters[j]) =
                inverse(static_cast<Eigen::Index>(i), static_cast<Eigen::Index>(j)) /
                (jacobian.col(driverParameters[i]).norm() *
                 jacobian.col(driverParameters[j]).norm());
        }
    }
    return covariance;
}

// NaN stays NaN: a parameter the curves cannot tell.
double RelativeError(const Matrix& c, int i) {
    return c(i, i) < 0 ? 0.0 : std::sqrt(c(i, i));
}

// Starting points for the coil: from the reactance and the loss at the top of the free curve,
// where the motional branch has faded. Several shapes, since the parameters of an LR-2 or a
// semi-inductance can trade places.
std::vector<DriverModel> CoilStarts(const Curve& curve, DriverModel start, CoilKind coil) {
    const CurvePoint& top = curve.points.back();
    const double omega = 2 * std::numbers::pi * top.frequency;
    // A coil of almost nothing still starts from something the logarithms can take.
    const double reactance = std::max(
        1e-3 * start.Re,
        curve.hasPhase
            ? top.magnitude * std::sin(top.phase * std::numbers::pi / 180)
            : std::sqrt(std::max(0.0, top.magnitude * top.magnitude - start.Re * start.Re)));
    const double inductance = std::clamp(reactance / omega, 1e-7, 1.0);
    const double loss = std::max(top.magnitude - start.Re, 0.05 * start.Re);
    start.coil = coil;
    std::vector<DriverModel> starts;
    switch (coil) {
    case CoilKind::Plain:
        start.Le = inductance;
        starts.push_back(start);
        break;
    case CoilKind::Leach:
        for (const double n : {0.8, 0.6}) {
            start.LeExponent = n;
            start.Le = inductance * omega / std::pow(omega, n);
            starts.push_back(start);
        }
        break;
    case CoilKind::LR2:
    case CoilKind::Semi:
        for (const double share : {0.3, 0.7}) {
            start.Le = share * inductance;
            start.L2 = 4 * inductance;
            start.R2 = std::max(loss, 0.2);
            start.K = 2 * (1 - share) * reactance / std::sqrt(omega);
            starts.push_back(start);
        }
        break;
    case CoilKind::SemiLR3:
        // The extra section's corner R3/L3 may lie below or above the semi-inductance's.
        for (DriverModel semi : CoilStarts(curve, start, CoilKind::Semi)) {
            for (const double l3 : {0.3, 3.0}) {
                for (const double r3 : {0.05, 0.5}) {
                    semi.coil = coil;
                    semi.L3 = l3 * inductance;
                    semi.R3 = r3 * semi.R2;
                    starts.push_back(semi);
                }
            }
        }
        break;
    }
    return starts;
}

} // namespace

FitRating RateFit(double relativeRms, double noise) {
    const double ratio = relativeRms / std::max(noise, NoiseFloor);
    if (!(ratio <= PoorRatio)) { // NaN too
        return FitRating::Poor;
    }
    return ratio <= 1.5 ? FitRating::Excellent : ratio <= 3 ? FitRating::Good : FitRating::Fair;
}

const char* RatingName(FitRating rating) {
    switch (rating) {
    case FitRating::Excellent:
        return "Excellent";
    case FitRating::Good:
        return "Good";
    case FitRating::Fair:
        return "Fair";
    case FitRating::Poor:
        break;
    }
    return "Poor";
}

std::string RussianRatingWord(FitRating rating) {
    switch (rating) {
    case FitRating::Excellent:
        return "отличная";
    case FitRating::Good:
        return "хорошая";
    case FitRating::Fair:
        return "посредственная";
    case FitRating::Poor:
        break;
    }
    return "плохая";
}

std::string FitModelName(const ModelChoice& choice) {
    const char* coil = "plain inductance";
    switch (choice.coil) {
    case CoilKind::Plain:
        break;
    case CoilKind::Leach:
        coil = "Leach's lossy inductance";
        break;
    case CoilKind::LR2:
        coil = "LR-2 inductance";
        break;
    case CoilKind::Semi:
        coil = "semi-inductance";
        break;
    case CoilKind::SemiLR3:
        coil = "semi-inductance and LR-3";
        break;
    }
    return std::string(coil) + (choice.creep ? " and creep" : "");
}

std::string RussianFitModelName(const ModelChoice& choice) {
    const char* coil = "идеальная индуктивность";
    switch (choice.coil) {
    case CoilKind::Plain:
        break;
    case CoilKind::Leach:
        coil = "индуктивность с потерями по Личу";
        break;
    case CoilKind::LR2:
        coil = "индуктивность и звено R2‖L2";
        break;
    case CoilKind::Semi:
        coil = "полуиндуктивность";
        break;
    case CoilKind::SemiLR3:
        coil = "полуиндуктивность и звено R3‖L3";
        break;
    }
    return std::string(coil) + (choice.creep ? " и ползучесть подвеса" : "");
}

ModelFit FitDriver(const Curve& free, const std::vector<WeightedCurve>& weighted,
                   const CurveReadings& readings, double re, ModelChoice choice) {
    if (!(re > 0) || !(readings.Rmax > re) || !(readings.Fs > 0)) {
        throw CurveError(CurveProblem::FitFailed);
    }
    // Without phase the creep's loss and the suspension's own cannot be told apart: on |Z| alone
    // the two traded places, and the uncertainties of Qms and Qes came out meaningless.
    if (!free.hasPhase) {
        choice.creep = false;
    }
    DriverModel start;
    start.coil = choice.coil;
    start.Re = re;
    start.Fs = readings.Fs;
    start.Res = readings.Rmax - re;
    start.Qms = readings.F2 > readings.F1 ? ReadingsQms(readings, re) : 5.0;
    if (!std::isfinite(start.Qms) || !(start.Qms > 0)) {
        start.Qms = 5.0;
    }

    // The moving mass from the shift of each weighted curve's peak: m/((Fs/FsLoaded)² − 1).
    double mms = 0.0;
    for (const WeightedCurve& w : weighted) {
        double guess = w.mass;
        try {
            const double ratio = readings.Fs / FindResonance(*w.curve, re).Fs;
            if (ratio > 1.001) {
                guess = w.mass / (ratio * ratio - 1);
            }
        } catch (const CurveError&) {
        }
        mms = std::max(mms, guess);
    }

    const Layout layout(choice, weighted.size());
    const double top =
        choice.bandTop > 0 ? choice.bandTop * readings.Fs : std::numeric_limits<double>::infinity();
    const Curve freeInBand = InBand(free, top);
    if (freeInBand.points.empty()) {
        throw CurveError(CurveProblem::FitFailed);
    }
    std::vector<Block> blocks{MakeBlock(freeInBand, 0.0)};
    for (const WeightedCurve& w : weighted) {
        if (w.curve == nullptr || !(w.mass > 0)) {
            throw CurveError(CurveProblem::FitFailed);
        }
        blocks.push_back(MakeBlock(InBand(*w.curve, top), w.mass));
    }
    // Each start costs as much as the curves have points, and where the minima lie a thousand
    // points a curve tell as well as ten thousand. So long curves try every start on a thinned
    // copy, and only the best one goes on to all the points; should that fail, every start does.
    const Problem coarse(Thinned(blocks, 1000), layout, start);
    const Problem problem(std::move(blocks), layout, start);
    if (problem.values() <= layout.size) {
        throw CurveError(CurveProblem::FitFailed);
    }
    std::vector<Vector> starts;
    for (const DriverModel& coilStart : CoilStarts(freeInBand, start, choice.coil)) {
        starts.push_back(Encode(layout, Parameters{coilStart, mms}));
    }
    const auto bestOf = [&](const Problem& on, const std::vector<Vector>& from) {
        Solution best;
        for (const Vector& x : from) {
            Solution s = Solve(on, x);
            if (s.sumOfSquares < best.sumOfSquares) {
                best = std::move(s);
            }
        }
        return best;
    };
    Solution best;
    if (coarse.values() < problem.values() && coarse.values() > layout.size) {
        const Solution rough = bestOf(coarse, starts);
        if (std::isfinite(rough.sumOfSquares)) {
            best = Solve(problem, rough.x);
        }
    }
    if (!std::isfinite(best.sumOfSquares)) {
        best = bestOf(problem, starts);
    }
    if (!std::isfinite(best.sumOfSquares)) {
        throw CurveError(CurveProblem::FitFailed);
    }

    ModelFit fit;
    const Parameters p = Decode(layout, best.x.data(), problem.fixed());
    fit.model = p.model;
    fit.model.coil = choice.coil;
    fit.choice = choice;
    fit.bandTop = freeInBand.points.back().frequency;
    fit.evaluations = coarse.evaluations() + problem.evaluations();
    Vector r(problem.values());
    problem.Evaluate(best.x.data(), r.data());
    fit.relativeRms = r.stableNorm() / std::sqrt(static_cast<double>(r.size()));
    fit.noise = problem.Noise(r);
    if (!std::isfinite(fit.relativeRms) || !std::isfinite(fit.noise)) {
        throw CurveError(CurveProblem::FitFailed);
    }
    fit.rating = RateFit(fit.relativeRms, fit.noise);

    const double unknown = std::numeric_limits<double>::quiet_NaN();
    fit.fsError = fit.qmsError = fit.qesError = fit.mmsError = unknown;
    std::vector<int> driverParameters{layout.qes, layout.qms, layout.fs};
    for (const int k : {layout.creep, layout.mms}) {
        if (k != None) {
            driverParameters.push_back(k);
        }
    }
    if (const std::optional<Matrix> c = Covariance(problem, best.x, r, driverParameters)) {
        fit.fsError = fit.model.Fs * RelativeError(*c, layout.fs);
        fit.qmsError = fit.model.Qms * RelativeError(*c, layout.qms);
        fit.qesError = ElectricalQ(fit.model) * RelativeError(*c, layout.qes);
        if (layout.mms != None) {
            fit.mmsError = p.mms * RelativeError(*c, layout.mms);
        }
        // A parameter that barely moves the residuals passes the rank test, yet its error runs
        // past the largest double: the curves cannot tell it either.
        for (double* error : {&fit.fsError, &fit.qmsError, &fit.qesError, &fit.mmsError}) {
            if (std::isinf(*error)) {
                *error = unknown;
            }
        }
    }
    if (layout.mms != None) {
        fit.mms = p.mms;
        for (const WeightedCurve& w : weighted) {
            fit.loadedFs.push_back(fit.model.Fs / std::sqrt(1 + w.mass / p.mms));
        }
    }
    return fit;
}

ModelFit FitModel(const Curve& curve, const CurveReadings& readings, double re,
                  const std::vector<WeightedCurve>& weighted) {
    return FitDriver(curve, weighted, readings, re, ModelChoice{});
}

} // namespace vufelor::sweep
