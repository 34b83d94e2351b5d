#include "exchange/transliteration.h"

#include <QList>
#include <QString>

#include <array>
#include <cctype>

namespace vufelor::exchange {
namespace {

// а to я (U+0430 to U+044F) in GOST 7.79-2000 system B; ц before е, и, ы, й is "c" there.
constexpr std::array<std::string_view, 32> Russian = {
    "a", "b", "v", "g", "d", "e", "zh", "z",  "i",  "j",   "k",  "l",  "m", "n",  "o",  "p",
    "r", "s", "t", "u", "f", "x", "cz", "ch", "sh", "shh", "``", "y`", "`", "e`", "yu", "ya"};

struct Extra {
    char32_t lower;
    std::string_view latin;
};
// The other letters of the standard's Cyrillic alphabets that model names meet.
constexpr Extra Extras[] = {
    {U'ё', "yo"}, {U'є', "ye"}, {U'і', "i"}, {U'ї', "yi"}, {U'ў', "u`"}, {U'ґ', "g`"},
};

char32_t Lower(char32_t c) {
    if (c >= U'А' && c <= U'Я') {
        return c + 0x20;
    }
    if (c >= U'Ѐ' && c <= U'Џ') {
        return c + 0x50;
    }
    if (c == U'Ґ') {
        return U'ґ';
    }
    return c;
}

bool IsUpper(char32_t c) {
    return Lower(c) != c || (c < 0x80 && std::isupper(static_cast<int>(c)));
}

// The Latin letters of a lower-case Cyrillic letter, empty for any other character.
std::string_view LatinOf(char32_t lower, char32_t next) {
    if (lower >= U'а' && lower <= U'я') {
        if (lower == U'ц' && (next == U'е' || next == U'и' || next == U'ы' || next == U'й')) {
            return "c";
        }
        return Russian[lower - U'а'];
    }
    for (const Extra& extra : Extras) {
        if (extra.lower == lower) {
            return extra.latin;
        }
    }
    return {};
}

// A Latin letter with diacritics as its bare letter ("ö" gives "o"); nothing for any other
// character.
std::string WithoutAccents(char32_t c) {
    const char32_t character[] = {c};
    const QString decomposed =
        QString::fromUcs4(character, 1).normalized(QString::NormalizationForm_D);
    if (decomposed.isEmpty() || decomposed.front().unicode() < 0x20 ||
        decomposed.front().unicode() >= 0x7F || decomposed.size() < 2) {
        return {};
    }
    return std::string(1, static_cast<char>(decomposed.front().unicode()));
}

} // namespace

std::string LatinTransliteration(std::string_view utf8) {
    const QList<uint> text =
        QString::fromUtf8(utf8.data(), static_cast<qsizetype>(utf8.size())).toUcs4();
    std::string latin;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const auto c = static_cast<char32_t>(text[i]);
        if (c >= 0x20 && c < 0x7F) {
            latin += static_cast<char>(c);
            continue;
        }
        const char32_t next = i + 1 < text.size() ? Lower(static_cast<char32_t>(text[i + 1])) : 0;
        std::string spelled(LatinOf(Lower(c), next));
        if (spelled.empty()) {
            latin += WithoutAccents(c);
            continue;
        }
        if (!IsUpper(c)) {
            latin += spelled;
            continue;
        }
        // A capital among capitals is spelled in capitals; otherwise only its first letter.
        const bool amongCapitals =
            (i + 1 < text.size() && IsUpper(static_cast<char32_t>(text[i + 1]))) ||
            (i > 0 && IsUpper(static_cast<char32_t>(text[i - 1])));
        for (std::size_t k = 0; k < spelled.size(); ++k) {
            if (k == 0 || amongCapitals) {
                spelled[k] =
                    static_cast<char>(std::toupper(static_cast<unsigned char>(spelled[k])));
            }
        }
        latin += spelled;
    }
    return latin;
}

} // namespace vufelor::exchange
