#include "exchange/winisd_driver.h"

#include "calc/number_text.h"
#include "exchange/export_refused.h"
#include "exchange/transliteration.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <string>
#include <utility>

namespace vufelor::exchange {
namespace {

// Positions (from 1) in ParState, WinISD's order of parameters, and their marks: E entered,
// C calculated from the entered ones; everything else is N, not set.
struct Mark {
    int position;
    char state;
};
constexpr Mark Marks[] = {
    {2, 'E'},  // Fs
    {4, 'C'},  // SPL
    {5, 'E'},  // Re
    {6, 'E'},  // Le
    {9, 'C'},  // BL
    {12, 'C'}, // Cms
    {13, 'E'}, // Qms
    {14, 'E'}, // Qes
    {15, 'C'}, // Qts
    {16, 'C'}, // Rms
    {17, 'C'}, // Mms
    {18, 'E'}, // Sd
    {20, 'E'}, // Vas
    {22, 'C'}, // Dd
    {23, 'C'}, // no
    {24, 'E'}, // numVC
    {29, 'C'}, // USPL
    {34, 'C'}, // EBP
    {48, 'E'}, // c
    {49, 'E'}, // roo
};

std::string ParState() {
    std::string state(49, 'N');
    for (const Mark& mark : Marks) {
        state[static_cast<std::size_t>(mark.position - 1)] = mark.state;
    }
    return state;
}

// The model name in Latin letters; refused when nothing of it that names anything is left.
std::string LatinModelName(const std::string& name) {
    std::string latin = LatinTransliteration(name);
    const bool named = std::any_of(latin.begin(), latin.end(), [](char c) {
        return std::isalnum(static_cast<unsigned char>(c)) != 0;
    });
    if (!named && latin != name) {
        throw ExportRefused(ExportRefused::Reason::NameNotAllowed, WinIsdFormatName);
    }
    return latin;
}

class Lines {
public:
    void text(const char* key, const std::string& value) {
        bytes_ += key;
        bytes_ += '=';
        bytes_ += value;
        bytes_ += "\r\n";
    }
    void number(const char* key, double value) {
        if (!std::isfinite(value)) {
            throw ExportRefused(ExportRefused::Reason::NotComputable, key);
        }
        text(key, calc::ExactPlainText(value));
    }
    std::string take() { return std::move(bytes_); }

private:
    std::string bytes_ = "[Driver]\r\n";
};

} // namespace

std::string WinIsdDriver(const ExportedDriver& d) {
    Lines lines;
    lines.text("Brand", "");
    lines.text("Model", LatinModelName(d.Model));
    lines.number("Fs", d.Fs);
    lines.number("Re", d.Re);
    lines.number("Le", d.Le);
    lines.number("BL", d.Bl);
    lines.number("Cms", d.Cms);
    lines.number("Qms", d.Qms);
    lines.number("Qes", d.Qes);
    lines.number("Qts", d.Qts);
    lines.number("Rms", d.Rms);
    lines.number("Mms", d.Mms);
    lines.number("Sd", d.Sd);
    lines.number("Vas", d.Vas);
    lines.number("Dd", d.Dd);
    lines.number("EBP", d.Ebp);
    lines.number("no", d.Eta0);
    lines.number("SPL", d.Spl1W);
    lines.number("USPL", d.Spl2V83);
    lines.text("numVC", "1");
    lines.text("VCCon", "1");
    lines.number("c", static_cast<double>(d.air.speedOfSound));
    lines.number("roo", static_cast<double>(d.air.density));
    lines.text("ParState", ParState());
    return lines.take();
}

} // namespace vufelor::exchange
