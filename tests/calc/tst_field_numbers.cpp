/*
 * Pins down how field texts become extended-precision numbers and how doubles become texts of at
 * most 15 significant digits, with the decimal separator passed in or taken from the field table.
 * Rows are written with a point and tried with a comma as well, so both forms must behave alike.
 * Reading is compared bit for bit and rejection by its exact message, and a random run then joins
 * the two directions by showing, reading and showing again.
 */
#include "exact.h"

#include "calc/failure.h"
#include "calc/field_access.h"
#include "calc/field_numbers.h"

#include <QtTest>
#include <limits>
#include <random>

using namespace vufelor::calc;

namespace {
constexpr long double Inf = std::numeric_limits<long double>::infinity();
// Begins with the quote that closes the rejected text; the opening quote is added where the
// message is put together.
const QByteArray InvalidMessageTail = "' is not a valid floating point value";

// Writes the point form of a row's text in the separator of the row.
QByteArray WithSeparator(QByteArray text, char32_t separator) {
    // The parameter is a copy, so the row's own text stays in point form for the next separator.
    return separator == U',' ? text.replace('.', ',') : text;
}
} // namespace

class TestFieldNumbers : public QObject {
    Q_OBJECT

private slots:
    void readsAcceptedTexts_data();
    void readsAcceptedTexts();
    void rejectsInvalidTexts_data();
    void rejectsInvalidTexts();
    void rejectsTheOtherSeparator();
    void showsNumbers_data();
    void showsNumbers();
    void showsAcrossTheSeparatorNonAsciiLocale();
    void shownTextReadsBackToTheSameText();
    void separatorComesFromTheLocaleSymbol();
    void fieldsUseTheirTablesSeparator();
};

void TestFieldNumbers::readsAcceptedTexts_data() {
    QTest::addColumn<QByteArray>("text"); // written with a point, tried with both separators
    QTest::addColumn<long double>("expected");

    QTest::newRow("integer") << QByteArray("12") << 12.0L;
    QTest::newRow("spaces around") << QByteArray("  12.5  ") << 12.5L;
    QTest::newRow("plus sign") << QByteArray("+3") << 3.0L;
    // The comparison includes the sign of zero, so reading has to keep the minus.
    QTest::newRow("minus zero") << QByteArray("-0") << -0.0L;
    // A separator without digits counts as zero, unlike an empty text or a lone sign, which are
    // rejected.
    QTest::newRow("lone separator") << QByteArray(".") << 0.0L;
    QTest::newRow("separator then digits") << QByteArray(".5") << 0.5L;
    QTest::newRow("digits then separator") << QByteArray("5.") << 5.0L;
    // An exponent letter without digits after it, with or without a sign, leaves the mantissa
    // unchanged.
    QTest::newRow("exponent letter alone") << QByteArray("12e") << 12.0L;
    QTest::newRow("exponent letter and sign alone") << QByteArray("12E-") << 12.0L;
    QTest::newRow("scientific") << QByteArray("1.5E-5") << 1.5e-5L;
    QTest::newRow("capital and small e") << QByteArray("2e3") << 2000.0L;
    // Values enter at extended precision, not rounded to a double.
    QTest::newRow("1.1 extended") << QByteArray("1.1") << 1.1L;
    QTest::newRow("0.1 extended") << QByteArray("0.1") << 0.1L;
    QTest::newRow("6.1 extended") << QByteArray("6.1") << 6.1L;
    QTest::newRow("15 digits") << QByteArray("0.333333333333333") << 0.333333333333333L;
    // The literal needs a long double wider than a double, whose range ends near 1.8e308.
    QTest::newRow("1e499 fits the extended range") << QByteArray("1e499") << 1e499L;
    QTest::newRow("exponent stops at 500") << QByteArray("1e500") << 1e500L;
    QTest::newRow("leading exponent zeros") << QByteArray("1e0000007") << 1e7L;
    // This is below the smallest extended number, about 3.6e-4951, and gives zero, not a failure.
    QTest::newRow("too small reads as 0") << QByteArray("1e-4999") << 0.0L;
    // A power of ten this large overflows, and zero times infinity would be NaN, so a zero
    // mantissa has to give zero whatever the exponent.
    QTest::newRow("zero with a huge exponent") << QByteArray("0e4999") << 0.0L;
    // Digits past the 64-bit range of whole numbers keep being read, rounded in extended.
    QTest::newRow("2^64 + 1 rounds to even")
        << QByteArray("18446744073709551617") << 18446744073709551616.0L;
    QTest::newRow("long fraction") << QByteArray("0." + QByteArray(5000, '0') + "1") << 0.0L;
}

void TestFieldNumbers::readsAcceptedTexts() {
    QFETCH(QByteArray, text);
    QFETCH(long double, expected);
    for (const char32_t separator : {U'.', U','}) {
        const QByteArray field = WithSeparator(text, separator);
        QCOMPARE_EXACT(TextToNumber(field.toStdString(), separator), expected);
    }
}

void TestFieldNumbers::rejectsInvalidTexts_data() {
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("empty") << QByteArray("");
    QTest::newRow("spaces only") << QByteArray("   ");
    QTest::newRow("sign only") << QByteArray("-");
    QTest::newRow("exponent without mantissa") << QByteArray("e5");
    QTest::newRow("tab is not a space") << QByteArray("\t12");
    QTest::newRow("thousands space") << QByteArray("1 000");
    QTest::newRow("unit after number") << QByteArray("8.5 Ohm");
    QTest::newRow("two signs") << QByteArray("+-1");
    QTest::newRow("space before exponent") << QByteArray("1 e5");
    // The exponent has already reached 500 when the last zero comes, so that digit is refused. In
    // 1e4999 the last digit still gets in, because 499 is below 500, and the text then fails
    // because the value is too large.
    QTest::newRow("exponent digit past 500") << QByteArray("1e5000");
    QTest::newRow("overflows the extended range") << QByteArray("1e4999");
    QTest::newRow("mantissa overflows") << QByteArray("1" + QByteArray(5000, '0'));
    QTest::newRow("two separators") << QByteArray("1.2.3");
    QTest::newRow("hexadecimal") << QByteArray("0x10");
    // INF is what NumberToText gives for infinity, so a shown infinity cannot be read back.
    QTest::newRow("infinity word") << QByteArray("INF");
    QTest::newRow("non-ASCII") << QByteArray("１２");
}

void TestFieldNumbers::rejectsInvalidTexts() {
    QFETCH(QByteArray, text);
    for (const char32_t separator : {U'.', U','}) {
        const QByteArray field = WithSeparator(text, separator);
        try {
            TextToNumber(field.toStdString(), separator);
            QFAIL("accepted " + field);
        } catch (const Failure& failure) {
            // The message quotes the text as it stands in the field, so the comma run of 1.2.3 has
            // to name '1,2,3'.
            QCOMPARE(QByteArray(failure.what()), "'" + field + InvalidMessageTail);
        }
    }
}

void TestFieldNumbers::rejectsTheOtherSeparator() {
    // Skipping the foreign separator as a thousands mark would turn 12.5 into 125, so it has to
    // fail.
    QVERIFY_THROWS_EXCEPTION(Failure, TextToNumber("12.5", U','));
    QVERIFY_THROWS_EXCEPTION(Failure, TextToNumber("12,5", U'.'));
}

void TestFieldNumbers::showsNumbers_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("expected"); // with a point; a comma changes only the separator

    QTest::newRow("1.42e8") << 1.42e8 << QByteArray("142000000");
    // Together with the next rows this sets the limits of fixed notation: 1e14 and 1e-4 are
    // written out, 1e15 and 5e-5 take an exponent, with a capital E and neither plus sign nor
    // leading zeros.
    QTest::newRow("1e14 fixed") << 1e14 << QByteArray("100000000000000");
    QTest::newRow("1e15 scientific") << 1e15 << QByteArray("1E15");
    QTest::newRow("1e-4 fixed") << 1e-4 << QByteArray("0.0001");
    QTest::newRow("5e-5 scientific") << 5e-5 << QByteArray("5E-5");
    QTest::newRow("1.5e-5") << 1.5e-5 << QByteArray("1.5E-5");
    QTest::newRow("one third") << 1.0 / 3 << QByteArray("0.333333333333333");
    QTest::newRow("four thirds") << 4.0 / 3 << QByteArray("1.33333333333333");
    QTest::newRow("-2.5") << -2.5 << QByteArray("-2.5");
    QTest::newRow("zero") << 0.0 << QByteArray("0");
    // The text drops the sign of a zero, although reading would keep it.
    QTest::newRow("negative zero") << -0.0 << QByteArray("0");
    QTest::newRow("3.14") << 3.14 << QByteArray("3.14");
    QTest::newRow("12") << 12.0 << QByteArray("12");
    QTest::newRow("large scientific") << 1.23456789e300 << QByteArray("1.23456789E300");
    QTest::newRow("negative scientific") << -1.5e-300 << QByteArray("-1.5E-300");
    QTest::newRow("smallest subnormal")
        << 4.9406564584124654e-324 << QByteArray("4.94065645841247E-324");
    QTest::newRow("16 digits before the point")
        << 1234567890123456.0 << QByteArray("1.23456789012346E15");
    // A 16th digit of 5 rounds up, also where the value is an exact tie.
    QTest::newRow("exact tie rounds up") << 1234567890123445.0 << QByteArray("1.23456789012345E15");
    QTest::newRow("carry into a new digit") << 9.9999999999999995 << QByteArray("10");
    // Exactly 0.000119910813565364 49999957...: rounded to 21 digits it reads ...3645 00000.
    QTest::newRow("nines below a 16th digit of 4")
        << 0.0001199108135653645 << QByteArray("0.000119910813565364");
    // The nearest double is about 9.99999999999999467, below the literal, so its 16th digit is 4
    // and the text is cut without a carry.
    QTest::newRow("16th digit below 5") << 9.999999999999995 << QByteArray("9.99999999999999");
    // The value is below 1e15, but its 16th digit of 8 carries through all the nines. The notation
    // has to be chosen after rounding, or this would come out in fixed form.
    QTest::newRow("carry to 1e15") << 999999999999999.9 << QByteArray("1E15");
    QTest::newRow("0.1") << 0.1 << QByteArray("0.1");
    QTest::newRow("fraction of a big number") << 123456.789 << QByteArray("123456.789");
    QTest::newRow("infinity") << std::numeric_limits<double>::infinity() << QByteArray("INF");
    QTest::newRow("minus infinity")
        << -std::numeric_limits<double>::infinity() << QByteArray("-INF");
    QTest::newRow("NaN") << std::numeric_limits<double>::quiet_NaN() << QByteArray("NAN");
}

void TestFieldNumbers::showsNumbers() {
    QFETCH(double, value);
    QFETCH(QByteArray, expected);
    QCOMPARE(QByteArray::fromStdString(NumberToText(value, U'.')), expected);
    QCOMPARE(QByteArray::fromStdString(NumberToText(value, U',')), WithSeparator(expected, U','));
}

void TestFieldNumbers::showsAcrossTheSeparatorNonAsciiLocale() {
    // A locale whose decimal symbol is not ASCII, such as the Arabic one.
    const char32_t separator = U'\u066B';
    // This separator takes two bytes in UTF-8, so neither direction may handle it as a single
    // char. The escape ends after four hex digits, which leaves the 5 as the decimal.
    QCOMPARE(QString::fromStdString(NumberToText(2.5, separator)), QString::fromUtf8("2\u066B5"));
    QCOMPARE_EXACT(TextToNumber("2\u066B5", separator), 2.5L);
}

void TestFieldNumbers::shownTextReadsBackToTheSameText() {
    // A field the user leaves untouched keeps its value across a step.
    std::mt19937_64 random(20261215);
    // Random bit patterns reach large and tiny exponents, both signs and subnormal numbers alike;
    // values drawn evenly from a range would lie almost entirely near its upper end in magnitude.
    std::uniform_int_distribution<std::uint64_t> bits;
    for (int n = 0; n < 20000; ++n) {
        const double value = std::bit_cast<double>(bits(random));
        // About 1 pattern in 2048 is an infinity or a NaN, which have no numeric text to read
        // back.
        if (!std::isfinite(value)) {
            continue;
        }
        for (const char32_t separator : {U'.', U','}) {
            const std::string shown = NumberToText(value, separator);
            const double readBack = static_cast<double>(TextToNumber(shown, separator));
            // Texts are compared because 15 digits do not always restore the double: 1/3 shows as
            // 0.333333333333333, which reads as a slightly smaller number but shows the same
            // again.
            QCOMPARE(NumberToText(readBack, separator), shown);
        }
    }
}

void TestFieldNumbers::separatorComesFromTheLocaleSymbol() {
    QCOMPARE(DecimalSeparatorFor(U","), U',');
    QCOMPARE(DecimalSeparatorFor(U"."), U'.');
    // An empty symbol and one of two characters both fall back to the point, even when the first
    // character is a comma.
    QCOMPARE(DecimalSeparatorFor(U""), U'.');
    QCOMPARE(DecimalSeparatorFor(U",,"), U'.');
}

void TestFieldNumbers::fieldsUseTheirTablesSeparator() {
    FieldTable fields(U',');
    ShowNumber(fields, "shown", 12.5);
    QCOMPARE(fields.text("shown"), std::string("12,5"));
    QCOMPARE_EXACT(FieldNumber(fields, "shown"), 12.5L);
    // The table keeps the characters as given, and the separator counts when the number is read.
    // The same text therefore fails under the comma and reads as 12.5 once the table is switched
    // to a point, with no second write.
    fields.setText("typed", "12.5");
    QVERIFY_THROWS_EXCEPTION(Failure, FieldNumber(fields, "typed"));
    fields.setSeparator(U'.');
    QCOMPARE_EXACT(FieldNumber(fields, "typed"), 12.5L);
    QCOMPARE(FieldTable().separator(), U'.');
}

QTEST_APPLESS_MAIN(TestFieldNumbers)
#include "tst_field_numbers.moc"
