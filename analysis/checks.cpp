/*
 * Judges one driver's readings and computed parameters by a fixed series of checks and phrases
 * each verdict as a sentence in English and in Russian. One object runs the series: each check
 * opens an entry through start(), which settles whether the values it names are known, then
 * compares, sets the verdict and writes both texts. Entries collect in a shared vector in the
 * order in which all() calls the checks, and all() finally hands that vector over, so an object
 * serves a single run. The checks do not read one another's verdicts; they share only the borrowed
 * values, uncertainties and resolutions, and change none of them.
 */
#include "analysis/checks.h"

#include "analysis/coil_asymmetry.h"
#include "analysis/formulas.h"
#include "analysis/plausible_ranges.h"
#include "calc/number_text.h"

#include <array>
#include <cmath>
#include <initializer_list>
#include <string>
#include <vector>

namespace vufelor::analysis {
namespace {

using Q = Quantity;

// How far √(F1·F2) may stray from Fs, in standard uncertainties of the difference, before the
// readings are called inconsistent: 3 leaves a chance of about 0.3% of a false alarm.
constexpr double CoverageFactor = 3.0;

// The weight is judged by what it does to the resonance, which the user measures: aim for a drop
// of Fs by 25 to 40% (a weight of about 0.8 to 1.8 × Mms). Below 20% the small difference between
// Fs and FsLoaded magnifies the frequency readings' errors in Mms and Vas; above 50% the weight is
// over 3 × Mms and pulls the diaphragm off its rest position, an error the resolution of the
// readings does not show.
constexpr double AimedDropLow = 25, AimedDropHigh = 40; // percent
// These limits decide the verdict, both ends included, and are wider than the aimed range: a drop
// of 22% passes, while the sentence still recommends 25 to 40%.
constexpr double SmallestDrop = 20, LargestDrop = 50;   // percent

// The weight, in units of Mms, that lowers Fs by this many percent.
double WeightForDrop(double percent) {
    // With the stiffness unchanged, frequency goes as 1/√mass, so FsLoaded/Fs = 1/√(1 + m/Mms),
    // solved here for m/Mms. For 25% the ratio is 0.75 and 1/0.5625 − 1 ≈ 0.78; for 40% it is 0.6
    // and the result is about 1.78. The percentage must stay below 100, where the division would
    // be by zero.
    const double ratio = 1 - percent / 100;
    return 1 / (ratio * ratio) - 1;
}

// Numbers in the sentences. Wild readings can overflow what a sentence computes from them; such
// a number is named, never printed as inf or nan.
std::string En(double value, int digits = 4) {
    return std::isfinite(value) ? calc::SignificantText(value, digits, '.') : "(out of range)";
}
// The Russian page is read, not parsed: 9,2·10⁵ rather than 9,2e+05.
std::string Ru(double value, int digits = 4) {
    // Keeps the same parameter list as En, because rising() takes either of the two through one
    // function pointer type.
    if (!std::isfinite(value)) {
        return "(вне диапазона)";
    }
    const std::string text = calc::SignificantText(value, digits, ',');
    // An 'e' marks the exponent of the short form; a number without one is returned as it is. The
    // non-finite values have already left above, so the letter cannot come from a word.
    const std::size_t e = text.find('e');
    if (e == std::string::npos) {
        return text;
    }
    // std::stoi accepts the sign and the leading zero, so "+05" becomes 5 and "-05" becomes -5;
    // the mantissa before the 'e' is kept unchanged.
    return text.substr(0, e) + calc::TimesPowerOfTen(std::stoi(text.substr(e + 1)));
}

class Checker {
public:
    Checker(const Values& values, const Values& uncertainties, const Resolutions& resolutions)
        : v_(values), u_(uncertainties), resolutions_(resolutions) {}

    std::vector<Check> all() {
        // One check for each row of the table, so the number of entries returned follows the
        // table's length. These come before the checks that compare readings with each other, and
        // a mistaken unit is therefore reported first.
        for (const PlausibleRange& range : PlausibleRanges) {
            plausible(range);
        }
        resistanceOrder();
        reBelowZ1k();
        frequencyOrder();
        geometricMean();
        loadedBelowFs();
        weightSize();
        mmdPositive();
        // The sources are passed along with the quantity so that a weight reading that was not
        // taken ends in "Not checked" with that reading named, rather than in a verdict on a mass
        // computed from it.
        positive("mms-positive", Q::Mms, {Q::AddedMass, Q::FsLoaded, Q::Fs},
                 "it follows from the weight's mass and FsLoaded. Weigh the weight again and find "
                 "the loaded resonance again, with the weight fixed at the centre.",
                 "она следует из массы грузика и F`s. Взвесьте грузик ещё раз и найдите резонанс "
                 "с грузиком ещё раз, закрепив грузик в центре.");
        positive("vas-positive", Q::Vas, {Q::Mms, Q::Sd, Q::Diameter, Q::Fs},
                 "it follows from Mms and Sd, so the weight's readings or the diameter are off.",
                 "он следует из Mms и Sd, значит, неверны отсчёты с грузиком или диаметр.");
        qtsRange();
        // A member is not moved implicitly on return, so without std::move the whole vector would
        // be copied. After this the object's own list is no longer of use.
        return std::move(checks_);
    }

private:
    // Shorthand for the values only; uncertainties are looked up explicitly with At(u_, ...), so
    // the two cannot be confused at a glance.
    double operator()(Q q) const { return At(v_, q); }

    // Starts a check; it runs only when every value involved is known.
    Check& start(const char* id, Severity severity, std::vector<Q> involved) {
        // The reference points into checks_ and is invalidated when the vector grows. Each check
        // must therefore finish with its entry before the next start() call, and no check may call
        // start() twice while still using the first reference.
        Check& check = checks_.emplace_back();
        check.id = id;
        check.severity = severity;
        // The parameter is empty after the move, so the loops below read check.involved instead.
        check.involved = std::move(involved);
        check.ran = true;
        // A reading saved as 0 because it was not taken would pass a check it never faced.
        for (Q q : check.involved) {
            // This loop goes through the whole list before finiteness is looked at. A weight of 0
            // is thus named as the missing reading even where the Mms derived from it is not
            // finite, which would otherwise give only the vaguer sentence. The first missing
            // reading in the order of the list is the one named.
            if (NotMeasured(v_, q)) {
                const QuantityInfo& info = Info(q);
                check.ran = false;
                check.english = "Not checked: " + std::string(info.symbol) +
                                " is 0, a reading not taken (" + std::string(info.meaning) + ").";
                check.russian =
                    "Не проверено: нет измерения «" + std::string(info.meaningRu) + "» (стоит 0).";
                return check;
            }
        }
        for (Q q : check.involved) {
            // One NaN or infinity is enough to clear the flag, and later finite values cannot set
            // it again.
            check.ran = check.ran && std::isfinite(At(v_, q));
        }
        if (!check.ran) {
            check.english = "Not checked: a value it needs could not be computed.";
            check.russian = "Не проверено: нужное значение не удалось вычислить.";
        }
        return check;
    }

    // Three readings that must rise in the order given: "a < b < c" holds or fails, with the
    // three values named in both languages and, where it fails, what to measure again.
    struct Order {
        const char* id;
        // Lowest first; names must follow the same order, since the sentences pair the two by
        // position.
        std::array<Q, 3> quantities;
        const char* names[3];
        const char* unit;
        const char* unitRu;
        const char* why;   // after "fails (...):"
        const char* whyRu; // after "Не выполняется ... (...):"
    };
    void rising(const Order& order) {
        const auto [a, b, c] = order.quantities;
        Check& check = start(order.id, Severity::Error, {a, b, c});
        if (!check.ran) {
            return;
        }
        const double va = (*this)(a), vb = (*this)(b), vc = (*this)(c);
        // Both comparisons are strict, so equal neighbours fail: 6, 6, 24 does not pass. start()
        // has already ruled out NaN, so a failure here means a wrong order and not an unknown
        // value.
        check.passed = va < vb && vb < vc;
        const std::string relation =
            std::string(order.names[0]) + " < " + order.names[1] + " < " + order.names[2];
        // Builds the list of three values once for both languages, with the formatter passed in.
        // Default arguments do not carry over to a call through a function pointer, hence the
        // explicit 4.
        const auto listed = [&order, va, vb, vc](std::string (*number)(double, int)) {
            return std::string(order.names[0]) + " " + number(va, 4) + ", " + order.names[1] + " " +
                   number(vb, 4) + ", " + order.names[2] + " " + number(vc, 4);
        };
        const std::string values = listed(En) + " " + order.unit;
        const std::string valuesRu = listed(Ru) + " " + order.unitRu;
        if (check.passed) {
            check.english = relation + " holds (" + values + ").";
            check.russian = relation + " выполняется (" + valuesRu + ").";
        } else {
            check.english = relation + " fails (" + values + "): " + order.why;
            check.russian = "Не выполняется " + relation + " (" + valuesRu + "): " + order.whyRu;
        }
    }

    // A reading far outside what loudspeakers have, most often typed in another unit.
    void plausible(const PlausibleRange& range) {
        // start() takes a C string, so checkId must refer to text that ends in a zero, as a string
        // literal does; a view cut from the middle of a longer text would give a wrong id.
        Check& c = start(range.checkId.data(), Severity::Warning, {range.quantity});
        if (!c.ran) {
            return;
        }
        const QuantityInfo& info = Info(range.quantity);
        const double value = (*this)(range.quantity);
        const std::string symbol(info.symbol), unit(info.unit), unitRu(info.unitRu);
        // Six digits keep 20000 from turning into 2e+04.
        const std::string bounds = En(range.low, 6) + " to " + En(range.high, 6) + " " + unit;
        const std::string boundsRu = Ru(range.low, 6) + "–" + Ru(range.high, 6) + " " + unitRu;
        const std::string reading = symbol + " " + En(value) + " " + unit;
        const std::string readingRu = std::string(info.meaningRu) + " " +
                                      std::string(info.symbolRu) + " " + Ru(value) + " " + unitRu;
        // Both bounds belong to the range, so a reading exactly on a limit passes.
        c.passed = value >= range.low && value <= range.high;
        if (c.passed) {
            c.english = reading + " lies within what loudspeakers have (" + bounds + ").";
            c.russian =
                readingRu + " — в пределах того, что бывает у динамиков (" + boundsRu + ").";
            return;
        }
        // The sentence is left open here, without a full stop, and one of the two endings below
        // completes it.
        c.english = reading + " is outside what loudspeakers have (" + bounds + ")";
        c.russian = readingRu + " — вне того, что бывает у динамиков (" + boundsRu + ")";
        // When another unit explains the value, the advice is to retype it rather than to measure
        // again. The factor converts from that unit into the program's: a factor of 0.01 turns a
        // typed 13 into 0.13, and that converted number is shown so the user can recognise it.
        if (const std::optional<OtherUnit> other = LikelyUnit(range, value)) {
            c.english += ": it looks like " + std::string(other->name) + ", which is " +
                         En(value * other->inProgramUnit) + " " + unit + ". Enter it in " + unit +
                         ".";
            c.russian += ": похоже, это " + std::string(other->nameRu) + ", то есть " +
                         Ru(value * other->inProgramUnit) + " " + unitRu + ". Введите значение в " +
                         unitRu + ".";
        } else {
            c.english += ". Measure it again.";
            c.russian += ". Измерьте ещё раз.";
        }
    }

    // A mass or a volume that no driver can have below zero.
    void positive(const char* id, Q quantity, std::initializer_list<Q> sources, const char* why,
                  const char* whyRu) {
        // The quantity comes first and its sources after it. The sources do not enter the
        // comparison; they decide whether the check can run and tell the caller which readings
        // stand behind the result.
        std::vector<Q> involved{quantity};
        involved.insert(involved.end(), sources);
        Check& c = start(id, Severity::Error, std::move(involved));
        if (!c.ran) {
            return;
        }
        const QuantityInfo& info = Info(quantity);
        const double value = (*this)(quantity);
        const std::string reading =
            std::string(info.symbol) + " " + En(value) + " " + std::string(info.unit);
        const std::string readingRu =
            std::string(info.symbolRu) + " " + Ru(value) + " " + std::string(info.unitRu);
        // Zero fails together with the negative values.
        c.passed = value > 0;
        if (c.passed) {
            c.english = reading + " is positive.";
            c.russian = readingRu + " — больше нуля.";
        } else {
            c.english = reading + " is not positive, which no driver has: " + why;
            c.russian = readingRu + " — не больше нуля, так не бывает: " + whyRu;
        }
    }

    void resistanceOrder() {
        // Where R12 is the geometric mean of the other two, it lies between them exactly when Rmax
        // exceeds a positive Re: 6 and 24 ohm give √144 = 12 ohm. A failure then points at Re or
        // Rmax.
        rising({"resistance-order",
                {Q::Re, Q::R12, Q::Rmax},
                {"Re", "R12", "Rmax"},
                "ohm",
                "Ом",
                "the impedance at resonance must exceed the coil's resistance. Measure Re again "
                "with the ohmmeter, and Rmax at the peak of impedance.",
                "сопротивление на резонансе должно быть больше сопротивления катушки. Измерьте Re "
                "омметром ещё раз, а Rmax — на пике сопротивления."});
    }

    void reBelowZ1k() {
        Check& c = start("re-below-z1k", Severity::Error, {Q::Re, Q::Z1k});
        if (!c.ran) {
            return;
        }
        const double re = (*this)(Q::Re), z = (*this)(Q::Z1k);
        // Equality passes, unlike in the strict orders above: Z1k equal to Re means a coil that
        // adds nothing at 1 kHz, and CoilShiftOfGeometricMean answers that case with a shift of 0.
        c.passed = re <= z;
        if (c.passed) {
            c.english = "Re <= Z1k holds (" + En(re) + " <= " + En(z) + " ohm).";
            c.russian = "Re ≤ Z выполняется (" + Ru(re) + " ≤ " + Ru(z) + " Ом).";
        } else {
            c.english = "Z1k " + En(z) + " ohm is below Re " + En(re) +
                        " ohm, so L cannot be found: the impedance at 1000 Hz is never below the "
                        "coil's resistance. Measure Z at 1000 Hz and Re again.";
            c.russian = "Z " + Ru(z) + " Ом меньше Re " + Ru(re) +
                        " Ом, поэтому L не найти: на 1000 Гц сопротивление не бывает меньше "
                        "сопротивления катушки. Измерьте Z на 1000 Гц и Re ещё раз.";
        }
    }

    void frequencyOrder() {
        // Swapping F1 and F2 leaves their product as it was, so the geometric mean does not show a
        // swap; the order tested here does.
        rising(
            {"frequency-order",
             {Q::F1, Q::Fs, Q::F2},
             {"F1", "Fs", "F2"},
             "Hz",
             "Гц",
             "F1 lies below the resonance and F2 above it. Check that F1 and F2 are not swapped, "
             "and find Fs again at the peak of impedance.",
             "F1 лежит ниже резонанса, F2 — выше. Проверьте, не перепутаны ли F1 и F2, и найдите "
             "Fs ещё раз на пике сопротивления."});
    }

    void geometricMean() {
        Check& c = start("geometric-mean", Severity::Warning, {Q::F1, Q::F2, Q::Fs});
        const double f1 = (*this)(Q::F1), f2 = (*this)(Q::F2), fs = (*this)(Q::Fs);
        if (c.ran && !(f1 > 0 && f2 > 0)) {
            c.ran = false;
        }
        // For the model F1·F2 = Fs²: compare √(F1·F2) − Fs with its own uncertainty.
        const double mean = std::sqrt(f1 * f2);
        // Partial derivatives of √(F1·F2) times each reading's uncertainty. With F1 = 40 and F2 =
        // 90 the mean is 60, so the factors are 90/120 = 0.75 for F1 and 40/120 ≈ 0.33 for F2: an
        // error in the lower frequency counts for more.
        const double uF1 = At(u_, Q::F1) * f2 / (2 * mean);
        const double uF2 = At(u_, Q::F2) * f1 / (2 * mean);
        // The top of a broad peak is flat: |Z| stays within the meter's last digit of Rmax over
        // ±Fs·√(δR/(2·Res))/Qms (|Z| ≈ Rmax − 2·Res·Qms²·(Δf/Fs)² there), and Fs is read
        // anywhere in that span.
        const double rmax = (*this)(Q::Rmax), re = (*this)(Q::Re);
        // The same expression for Qms as in CoilShiftOfGeometricMean, so the width of the flat top
        // and the modelled shift rest on one Qms. With Rmax 24, Re 6, Fs 60 and F2 − F1 = 50 it is
        // 2 · 60/50 = 2.4.
        const double qms = std::sqrt(rmax / re) * fs / (f2 - f1);
        // A reading spread evenly over one digit has a standard uncertainty of digit/(2·√3);
        // multiplying by 2·√3 goes back to the digit itself, so 0.0289 ohm becomes 0.1 ohm.
        const double lastDigit = 2 * std::sqrt(3.0) * At(u_, Q::Rmax);
        // Continuing with those readings and a last digit of 0.1 ohm: √(0.1/36) ≈ 0.0527, times 60
        // and divided by 2.4, is about 1.3 Hz to either side of the peak. A higher Qms makes the
        // peak sharper and the span narrower.
        const double flatTop = fs * std::sqrt(lastDigit / (2 * (rmax - re))) / qms;
        // An even spread over ± flatTop has a standard uncertainty of flatTop/√3, joined here with
        // the reading's own. Rmax and Re are not in the involved list, so start() has not vetted
        // them; when they are missing, or Rmax does not exceed Re, the term is not finite and
        // drops out.
        const double uFs =
            std::hypot(At(u_, Q::Fs), std::isfinite(flatTop) ? flatTop / std::sqrt(3.0) : 0.0);
        // Independent errors add as squares: 0.2, 0.1 and 0.8 Hz give √0.69 ≈ 0.83 Hz, and three
        // times that is about 2.5 Hz.
        const double resolution = CoverageFactor * std::sqrt(uF1 * uF1 + uF2 * uF2 + uFs * uFs);
        // The coil puts √(F1·F2) below Fs by an amount that Z1k tells once the coil's shape is
        // known: between a plain inductance (|Zcoil| ∝ f) and a semi-inductance (∝ √f). Real
        // coils lie between. The shift is expected where |Zcoil| ∝ f^0.6, give or take a fifth of
        // the span between the two shapes: chosen on the hand readings of four real woofers'
        // curves, it holds on each and still catches F1 or F2 misread by 3 %, with little to
        // spare on either side (LS10-44 with 100 g).
        const auto coil = [&](double exponent) {
            const double shift =
                CoilShiftOfGeometricMean(re, rmax, fs, f1, f2, (*this)(Q::Z1k), exponent);
            // No usable shift counts as none. With all three shapes at 0 the expected shift
            // vanishes and the allowance shrinks to the plain resolution, so the test falls back
            // to F1·F2 = Fs².
            return std::isfinite(shift) ? shift : 0.0;
        };
        const double expected = coil(0.6);
        // If the shifts for the two shapes are −0.8 and −1.3 Hz, a fifth of their distance adds
        // 0.1 Hz to the resolution. The absolute value matters, since which shift is the larger
        // must not shrink the allowance.
        const double allowed = resolution + 0.2 * std::fabs(coil(1.0) - coil(0.5));
        const double off = mean - fs;
        // Readings taken on a fitted driver's motional part leave the coil out: F1·F2 = Fs².
        const bool withoutCoil = std::fabs(off) <= resolution;
        // Two bands are accepted, one around 0 and one around the expected shift, and they need
        // not touch. With a resolution of 1 Hz, an expected shift of −3 Hz and an allowance of 1.2
        // Hz, an offset of −3.5 Hz passes and −1.5 Hz fails both.
        c.passed = withoutCoil || std::fabs(off - expected) <= allowed;
        // Tested first, so an offset that fits both bands gets the wording without the coil. A
        // coil whose shift is smaller than the resolution is described in this way too.
        if (withoutCoil) {
            c.english = "sqrt(F1*F2) = " + En(mean) + " Hz agrees with Fs " + En(fs) +
                        " Hz within the readings' resolution (+-" + En(resolution) +
                        " Hz), as readings of the driver without its coil do.";
            c.russian = "√(F1·F2) = " + Ru(mean) + " Гц согласуется с Fs " + Ru(fs) +
                        " Гц в пределах точности отсчётов (±" + Ru(resolution) +
                        " Гц), как у отсчётов динамика без катушки.";
        } else if (c.passed) {
            c.english = "sqrt(F1*F2) = " + En(mean) + " Hz agrees with Fs " + En(fs) +
                        " Hz and the coil's shift of " + En(expected) +
                        " Hz within what the readings and the coil allow (+-" + En(allowed) +
                        " Hz).";
            c.russian = "√(F1·F2) = " + Ru(mean) + " Гц согласуется с Fs " + Ru(fs) +
                        " Гц и сдвигом от катушки " + Ru(expected) +
                        " Гц в пределах точности отсчётов и влияния катушки (±" + Ru(allowed) +
                        " Гц).";
        } else {
            c.english = "sqrt(F1*F2) = " + En(mean) + " Hz differs from Fs " + En(fs) + " Hz by " +
                        En(off) + " Hz, where the coil would put it " + En(expected) +
                        " Hz away: more than the readings' resolution and the coil allow (+-" +
                        En(allowed) +
                        " Hz). Find Fs again at the peak, and F1 and F2 where the impedance is "
                        "exactly R12.";
            c.russian = "√(F1·F2) = " + Ru(mean) + " Гц отличается от Fs " + Ru(fs) + " Гц на " +
                        Ru(off) + " Гц, а катушка сдвинула бы на " + Ru(expected) +
                        " Гц: больше, чем допускают точность отсчётов и катушка (±" + Ru(allowed) +
                        " Гц). Найдите Fs ещё раз на пике, а F1 и F2 — там, где сопротивление "
                        "ровно R12.";
        }
    }

    void loadedBelowFs() {
        Check& c = start("loaded-below-fs", Severity::Error, {Q::FsLoaded, Q::Fs});
        if (!c.ran) {
            return;
        }
        const double loaded = (*this)(Q::FsLoaded), fs = (*this)(Q::Fs);
        // Strict, since a weight that leaves the resonance exactly where it was cannot yield a
        // finite Mms.
        c.passed = loaded < fs;
        if (c.passed) {
            c.english = "The weight lowers the resonance (FsLoaded " + En(loaded) + " < Fs " +
                        En(fs) + " Hz).";
            c.russian = "Грузик понижает резонанс (F`s " + Ru(loaded) + " < Fs " + Ru(fs) + " Гц).";
        } else {
            c.english = "FsLoaded " + En(loaded) + " Hz is not below Fs " + En(fs) +
                        " Hz: an added weight always lowers the resonance. Fix the weight firmly "
                        "at the centre of the diaphragm and find the loaded resonance again.";
            c.russian = "F`s " + Ru(loaded) + " Гц не ниже Fs " + Ru(fs) +
                        " Гц, а добавленный грузик всегда понижает резонанс. Закрепите грузик в "
                        "центре диффузора и найдите резонанс с грузиком ещё раз.";
        }
    }

    // Relative standard uncertainties of Mms and Vas for these readings.
    std::pair<double, double> relativeErrors(const WindowInputs& readings) const {
        // Recomputes both the uncertainties and the nominal values from the readings passed in,
        // not from v_ and u_, so that weightSize() can ask about a weight nobody has used. The
        // resolutions stay those of the real readings, which makes the two answers comparable.
        const Values u = Uncertainties(readings, resolutions_);
        const Values nominal = StepsByFormula(readings);
        // Mms first, Vas second; the callers unpack by position. The absolute value keeps a
        // negative nominal from turning the ratio negative, and a nominal of zero gives a
        // non-finite ratio, which weightSize() tests for.
        return {At(u, Q::Mms) / std::fabs(At(nominal, Q::Mms)),
                At(u, Q::Vas) / std::fabs(At(nominal, Q::Vas))};
    }

    void weightSize() {
        // Vas takes no part in the verdict but is listed because the sentence for a light weight
        // states its error; with Vas unknown the check does not run.
        Check& c = start("weight-size", Severity::Warning,
                         {Q::AddedMass, Q::Mms, Q::FsLoaded, Q::Fs, Q::Vas});
        if (!c.ran) {
            return;
        }
        const double mass = (*this)(Q::AddedMass), mms = (*this)(Q::Mms);
        // start() lets finite negative values through, and Mms may also be zero. The ratio and the
        // recommended grams would mean nothing then, so the check withdraws ran and explains why.
        if (!(mms > 0 && mass > 0)) {
            c.ran = false;
            c.english = "Not checked: needs a positive weight and Mms.";
            c.russian = "Не проверено: нужны положительные масса грузика и Mms.";
            return;
        }
        const double ratio = mass / mms;
        // Fs 60 and FsLoaded 45 give 100 · (1 − 0.75) = 25%.
        const double lowered = 100 * (1 - (*this)(Q::FsLoaded) / (*this)(Q::Fs));
        c.passed = lowered >= SmallestDrop && lowered <= LargestDrop;
        const std::string what = "The weight " + En(mass) + " g is " + En(ratio, 2) +
                                 " x Mms and lowers Fs by " + En(lowered, 2) + "%";
        const std::string whatRu = "Грузик " + Ru(mass) + " г — это " + Ru(ratio, 2) +
                                   " × Mms, он понижает Fs на " + Ru(lowered, 2) + " %";
        if (c.passed) {
            c.english = what + ", within " + En(SmallestDrop) + " to " + En(LargestDrop) +
                        "% (aim for 25 to 40%).";
            c.russian = whatRu + ", в пределах " + Ru(SmallestDrop) + "–" + Ru(LargestDrop) +
                        " % (лучше всего 25–40 %).";
            return;
        }
        // Scales the ratios to this driver: an Mms of 20 g gives about 15.6 to 35.6 g. The "25 to
        // 40%" in the sentences is written out by hand in both languages, so a change of
        // AimedDropLow or AimedDropHigh must be carried into those texts.
        const double lightest = WeightForDrop(AimedDropLow) * mms;
        const double heaviest = WeightForDrop(AimedDropHigh) * mms;
        const std::string advice = " Use a weight of " + En(lightest, 2) + " to " +
                                   En(heaviest, 2) + " g, which lowers Fs by 25 to 40%.";
        const std::string adviceRu = " Возьмите грузик от " + Ru(lightest, 2) + " до " +
                                     Ru(heaviest, 2) + " г: он понизит Fs на 25–40 %.";
        // The passing case has returned already, so once this branch returns as well, what is left
        // below is a drop under SmallestDrop.
        if (lowered > LargestDrop) {
            c.english = what + ", more than " + En(LargestDrop) +
                        "%: so heavy a weight pulls the diaphragm off its rest position, where "
                        "the suspension is stiffer, so FsLoaded no longer belongs to the same "
                        "compliance: an error of Mms and Vas that their +- does not include." +
                        advice;
            c.russian = whatRu + ", больше чем на " + Ru(LargestDrop) +
                        " %: такой тяжёлый грузик смещает диффузор из положения покоя, где "
                        "подвес жёстче, и F`s относится уже к другой гибкости: эту ошибку Mms и "
                        "Vas их «±» не учитывает." +
                        adviceRu;
            return;
        }
        // Too light: the frequency readings' errors, compared with a weight equal to Mms, which
        // lowers Fs by 29%.
        WindowInputs actual{};
        // Copies by index, which relies on the readings standing first in Values and in the same
        // order as in WindowInputs; the casts of Q::AddedMass and Q::FsLoaded below rely on it
        // too.
        for (std::size_t i = 0; i < ReadingCount; ++i) {
            actual[i] = v_[i];
        }
        WindowInputs better = actual;
        better[static_cast<std::size_t>(Q::AddedMass)] = mms;
        // The weight and the loaded resonance must change together. A weight equal to Mms doubles
        // the moving mass, so the frequency falls to Fs/√2; changing only one of them would
        // describe a driver with another Mms and spoil the comparison.
        better[static_cast<std::size_t>(Q::FsLoaded)] = (*this)(Q::Fs) / std::sqrt(2.0);
        const auto [mmsNow, vasNow] = relativeErrors(actual);
        const auto [mmsBest, vasBest] = relativeErrors(better);
        // How many times larger the present relative error is than with the reference weight: 6%
        // against 2% gives 3.
        const double mmsFactor = mmsNow / mmsBest;
        const double vasFactor = vasNow / vasBest;
        const std::string tooLight = ", less than " + En(SmallestDrop) + "%";
        const std::string tooLightRu = ", меньше чем на " + Ru(SmallestDrop) + " %";
        // Readings far off the usual scale can leave the comparison without a number.
        if (!std::isfinite(mmsFactor) || !std::isfinite(vasFactor)) {
            c.english = what + tooLight +
                        ": the small difference between Fs and FsLoaded makes Mms and Vas less "
                        "certain." +
                        advice;
            c.russian = whatRu + tooLightRu +
                        ": из-за малой разницы между Fs и F`s Mms и Vas менее точны." + adviceRu;
            return;
        }
        c.english = what + tooLight +
                    ": the small difference between Fs and FsLoaded makes the errors of Mms and "
                    "Vas " +
                    En(mmsFactor, 2) + " and " + En(vasFactor, 2) +
                    " times those with a weight of about " + En(mms) + " g." + advice;
        c.russian = whatRu + tooLightRu +
                    ": из-за малой разницы между Fs и F`s погрешности Mms и " + "Vas в " +
                    Ru(mmsFactor, 2) + " и " + Ru(vasFactor, 2) +
                    " раза больше, чем с грузиком около " + Ru(mms) + " г." + adviceRu;
    }

    void mmdPositive() {
        Check& c = start("mmd-positive", Severity::Error, {Q::Mmd, Q::Mms, Q::Sd, Q::Diameter});
        if (!c.ran) {
            return;
        }
        const double mmd = (*this)(Q::Mmd), mms = (*this)(Q::Mms);
        // Taken back from the difference instead of being estimated anew, so the three numbers in
        // the sentence agree. The check fails exactly when this load reaches Mms: an Mms of 2 g
        // with 3 g of air leaves an Mmd of −1 g.
        const double air = mms - mmd;
        c.passed = mmd > 0;
        if (c.passed) {
            c.english = "Mmd " + En(mmd) + " g is positive: the air load " + En(air) +
                        " g is below Mms " + En(mms) + " g.";
            c.russian = "Mmd " + Ru(mmd) + " г положительна: присоединённая масса воздуха " +
                        Ru(air) + " г меньше Mms " + Ru(mms) + " г.";
        } else {
            c.english = "Mmd " + En(mmd) + " g is not positive: the air load " + En(air) +
                        " g estimated from Sd exceeds Mms " + En(mms) +
                        " g. Check the diameter (in metres: 0.13 for 13 cm), the weight's mass "
                        "and FsLoaded.";
            c.russian = "Mmd " + Ru(mmd) + " г не положительна: масса воздуха " + Ru(air) +
                        " г, оценённая по Sd, больше Mms " + Ru(mms) +
                        " г. Проверьте диаметр (в метрах: 0,13 для 13 см), массу грузика и F`s.";
        }
    }

    void qtsRange() {
        Check& c = start("qts-range", Severity::Note, {Q::Qts});
        if (!c.ran) {
            return;
        }
        const double qts = (*this)(Q::Qts);
        // Both ends pass. The same limits are written out in the four sentences below and must be
        // changed with them.
        c.passed = qts >= 0.2 && qts <= 1.5;
        if (c.passed) {
            c.english = "Qts " + En(qts) + " lies in the usual 0.2 to 1.5.";
            c.russian = "Qts " + Ru(qts) + " в обычных пределах 0,2–1,5.";
        } else {
            c.english = "Qts " + En(qts) +
                        " is unusual (most drivers have 0.2 to 1.5). If the driver is not "
                        "special, measure Rmax, F1 and F2 again.";
            c.russian = "Qts " + Ru(qts) +
                        " необычна (у большинства динамиков 0,2–1,5). Если динамик не особый, "
                        "измерьте Rmax, F1 и F2 ещё раз.";
        }
    }

    // Borrowed, not copied: the caller's objects must outlive the Checker.
    const Values& v_;
    const Values& u_;
    const Resolutions& resolutions_;
    std::vector<Check> checks_;
};

} // namespace

std::vector<Check> CheckReadings(const Values& values, const Values& uncertainties,
                                 const Resolutions& resolutions) {
    // The temporary Checker lives until the end of this statement, within the lifetime of the
    // arguments it refers to, and the list leaves it by move.
    return Checker(values, uncertainties, resolutions).all();
}

std::string_view SeverityName(Severity severity) {
    // There is no default label, so a compiler can warn when a new severity is left out here. Note
    // and a value outside the enumeration both end at the final return. The views refer to string
    // literals and stay valid for the whole run.
    switch (severity) {
    case Severity::Error:
        return "error";
    case Severity::Warning:
        return "warning";
    case Severity::Note:
        break;
    }
    return "note";
}

} // namespace vufelor::analysis
