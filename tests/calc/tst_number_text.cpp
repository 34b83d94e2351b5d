/*
 * Feeds doubles to the number writers and compares the text they give byte for byte, then feeds
 * text to NumberFromText. Most cases come from tables; one slot instead writes a few awkward
 * doubles and reads them back, which ties the writers to the reader. The exact writers take no
 * digit count or separator and give text the reader accepts. The other writers take a separator,
 * and a comma from them is for people, since the reader refuses it.
 */
#include "calc/number_text.h"

#include <QtTest>
#include <cmath>
#include <limits>
#include <optional>

using namespace vufelor::calc;

namespace {
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// Qt Test can print a QByteArray when a comparison fails, so a mismatch shows both texts.
QByteArray Bytes(const std::string& text) {
    return QByteArray::fromStdString(text);
}
} // namespace

class TestNumberText : public QObject {
    Q_OBJECT

private slots:
    void writesEachVariant_data();
    void writesEachVariant();
    void exactTextReadsBackAsTheSameDouble();
    void writesValueAndUncertainty_data();
    void writesValueAndUncertainty();
    void readsOnlyAWholeFiniteNumberWithAPoint_data();
    void readsOnlyAWholeFiniteNumberWithAPoint();
};

// Each row names the variant it tries and the digits it asks for.
void TestNumberText::writesEachVariant_data() {
    QTest::addColumn<QString>("variant");
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("digits"); // significant or decimals; unused by the exact variants
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("expected");

    QTest::newRow("exact: shortest, not the binary expansion")
        << "exact" << 30.1 << 0 << '.' << QByteArray("30.1");
    QTest::newRow("exact: all the digits a double needs")
        << "exact" << 0.1 + 0.2 << 0 << '.' << QByteArray("0.30000000000000004");
    QTest::newRow("exact: an exponent where shorter")
        << "exact" << 1e21 << 0 << '.' << QByteArray("1e+21");
    QTest::newRow("exact: minus zero") << "exact" << -0.0 << 0 << '.' << QByteArray("-0");
    QTest::newRow("plain: no exponent for a small value")
        << "plain" << 1e-9 << 0 << '.' << QByteArray("0.000000001");
    QTest::newRow("plain: no exponent below 10^15")
        << "plain" << 123456789012345.0 << 0 << '.' << QByteArray("123456789012345");
    QTest::newRow("plain: an exponent from 10^15")
        << "plain" << 1e15 << 0 << '.' << QByteArray("1e+15");
    QTest::newRow("plain: an exponent below 10^-9")
        << "plain" << -2.5e-10 << 0 << '.' << QByteArray("-2.5e-10");
    // Zero is below 10^-9 too, but must not take the exponent that other values of that size get.
    QTest::newRow("plain: zero") << "plain" << 0.0 << 0 << '.' << QByteArray("0");
    QTest::newRow("significant: rounded, comma")
        << "significant" << 3.14159 << 4 << ',' << QByteArray("3,142");
    QTest::newRow("significant: no trailing zeros")
        << "significant" << 142000.0 << 6 << '.' << QByteArray("142000");
    // Six digits cannot reach the units of a seven-digit number, so the value is rounded to
    // 1.23457 and takes an exponent; 142000 above just fits.
    QTest::newRow("significant: an exponent beyond the digits")
        << "significant" << 1234567.0 << 6 << '.' << QByteArray("1.23457e+06");
    QTest::newRow("significant: a small value")
        << "significant" << 0.000123456 << 2 << '.' << QByteArray("0.00012");
    QTest::newRow("fixed: trailing zeros kept, comma")
        << "fixed" << 2.5 << 2 << ',' << QByteArray("2,50");
    QTest::newRow("fixed: no exponent for a large value")
        << "fixed" << 1e20 << 0 << '.' << QByteArray("100000000000000000000");
    QTest::newRow("fixed: a sign kept when rounded to zero")
        << "fixed" << -0.001 << 2 << '.' << QByteArray("-0.00");
}

// The variant names must match the table's spelling: a name that is none of the first three goes
// to FixedText. The exact variants ignore digits and separator.
void TestNumberText::writesEachVariant() {
    QFETCH(QString, variant);
    QFETCH(double, value);
    QFETCH(int, digits);
    QFETCH(char, separator);
    QFETCH(QByteArray, expected);
    std::string text;
    if (variant == "exact") {
        text = ExactText(value);
    } else if (variant == "plain") {
        text = ExactPlainText(value);
    } else if (variant == "significant") {
        text = SignificantText(value, digits, separator);
    } else {
        text = FixedText(value, digits, separator);
    }
    QCOMPARE(Bytes(text), expected);
}

// What the .zma, CSV and JSON writers rely on: nothing lost on the way to text and back.
void TestNumberText::exactTextReadsBackAsTheSameDouble() {
    // The list includes the smallest positive double, 4.9e-324, and the largest, about 1.8e308,
    // where a reader or writer is most likely to underflow or overflow.
    for (const double value :
         {0.1, 1.0 / 3, 6.02214076e23, 4.9e-324, 1.7976931348623157e308, -37.123456789012345}) {
        const std::optional<double> back = NumberFromText(ExactText(value));
        // QVERIFY returns from the slot on failure, so the dereference below is not reached with
        // an empty optional.
        QVERIFY(back);
        QCOMPARE(*back, value);
        QCOMPARE(NumberFromText(ExactPlainText(value)), std::optional<double>(value));
    }
}

void TestNumberText::writesValueAndUncertainty_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<double>("uncertainty");
    QTest::addColumn<char>("separator");
    QTest::addColumn<QByteArray>("shownValue");
    QTest::addColumn<QByteArray>("shownUncertainty");

    // Two significant digits of 0.0291 give 0.029, whose last digit stands in the thousandths; the
    // value is rounded to that same place, 42.132.
    QTest::newRow("uncertainty to two digits, value to its place")
        << 42.1318 << 0.0291 << '.' << QByteArray("42.132") << QByteArray("0.029");
    QTest::newRow("the comma of the Russian report")
        << 42.1318 << 0.0291 << ',' << QByteArray("42,132") << QByteArray("0,029");
    QTest::newRow("trailing zeros kept to the place")
        << 6.1 << 0.012 << '.' << QByteArray("6.100") << QByteArray("0.012");
    // Two digits of 480 end at the tens, so 5739.68 is rounded to the nearest ten, 5740, with no
    // decimals.
    QTest::newRow("both to whole tens")
        << 5739.68 << 480.0 << '.' << QByteArray("5740") << QByteArray("480");
    QTest::newRow("unknown uncertainty")
        << 1.2345678 << NaN << '.' << QByteArray("1.23457") << QByteArray("");
    QTest::newRow("zero uncertainty") << 1.5 << 0.0 << '.' << QByteArray("1.5") << QByteArray("0");
    // Two digits of 1e-14 would ask for 15 decimals in the value. Past a limit the two parts are
    // written on their own instead, without padding zeros.
    QTest::newRow("an absurd place: six and two significant digits")
        << 0.5 << 1e-14 << '.' << QByteArray("0.5") << QByteArray("1e-14");
    // The same fallback at the large end: following the uncertainty's place would write 2e16 out
    // in full with a decimal.
    QTest::newRow("a huge value") << 2e16 << 3.0 << '.' << QByteArray("2e+16") << QByteArray("3");
}

void TestNumberText::writesValueAndUncertainty() {
    QFETCH(double, value);
    QFETCH(double, uncertainty);
    QFETCH(char, separator);
    QFETCH(QByteArray, shownValue);
    QFETCH(QByteArray, shownUncertainty);
    const TextWithUncertainty shown = WithUncertainty(value, uncertainty, separator);
    QCOMPARE(Bytes(shown.value), shownValue);
    QCOMPARE(Bytes(shown.uncertainty), shownUncertainty);
}

void TestNumberText::readsOnlyAWholeFiniteNumberWithAPoint_data() {
    QTest::addColumn<QByteArray>("text");
    // An empty optional means that the text must be refused, which keeps a refusal apart from a
    // valid zero.
    QTest::addColumn<std::optional<double>>("expected");

    QTest::newRow("a point") << QByteArray("6.05") << std::optional<double>(6.05);
    QTest::newRow("an exponent") << QByteArray("-1.5e3") << std::optional<double>(-1500.0);
    QTest::newRow("a comma") << QByteArray("6,05") << std::optional<double>();
    QTest::newRow("a space before") << QByteArray(" 6") << std::optional<double>();
    QTest::newRow("text after") << QByteArray("6 Hz") << std::optional<double>();
    QTest::newRow("empty") << QByteArray("") << std::optional<double>();
    // Common C and C++ parsers accept "inf" and "nan" as numbers, so the reader has to refuse them
    // itself.
    QTest::newRow("infinity") << QByteArray("inf") << std::optional<double>();
    QTest::newRow("not a number") << QByteArray("nan") << std::optional<double>();
    QTest::newRow("beyond a double") << QByteArray("1e400") << std::optional<double>();
}

void TestNumberText::readsOnlyAWholeFiniteNumberWithAPoint() {
    QFETCH(QByteArray, text);
    QFETCH(std::optional<double>, expected);
    QCOMPARE(NumberFromText(text.toStdString()), expected);
}

QTEST_APPLESS_MAIN(TestNumberText)
#include "tst_number_text.moc"
