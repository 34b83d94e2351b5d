/*
 * Pins the text of a saved parameter file byte for byte, and what comes back when such a file is
 * read. Tables of rows feed the number writer, the name encoder, the encoder and the decoder, and
 * the round-trip tests join encoder and decoder so that a rule kept by one half but not the other
 * shows up. Expected bytes are written out by hand as literals, independent of the code under
 * test. The Windows-1251 table is compared with the converter of the system the test runs on.
 */
#include "failure_of.h"

#include "calc/failure.h"
#include "calc/record_numbers.h"
#include "files/file_number_text.h"
#include "files/model_name_bytes.h"
#include "files/parameter_file.h"
#include "files/utf8_text.h"
#include "files/windows_1251.h"

#include <QtTest>
#include <cmath>
#ifdef _WIN32
#include <windows.h>
#else
#include <iconv.h>
#endif
#include <limits>

using namespace vufelor::files;
using vufelor::calc::FileInputs;
using vufelor::calc::RecordNumber;
using vufelor::calc::SpeakerRecord;

namespace {

// Both can stand in a written file, but their texts are refused on reading, so they serve in the
// writing rows and in the read-back row that must fail.
constexpr double Inf = std::numeric_limits<double>::infinity();
constexpr double NaN = std::numeric_limits<double>::quiet_NaN();

// The nine inputs in file order, the missing ones 0.
QList<double> Nine(QList<double> leading) {
    // Pads at the end, so a row names just the leading inputs: {8.5, 4} becomes 8.5, 4 and seven
    // zeros, the value expected for a line the file lacks.
    leading.resize(9, 0.0);
    return leading;
}

QList<double> InputsOf(const SpeakerRecord& opened) {
    QList<double> inputs;
    // The order of FileInputs is the order of the number lines, so the list can be compared with
    // the output of Nine position by position.
    for (const RecordNumber& input : FileInputs) {
        inputs << opened.*input.member;
    }
    return inputs;
}

// A file whose Re line holds the token.
QByteArray WithRe(const QByteArray& token) {
    // Re is the first number after the name. The other eight inputs have no line at all and are
    // expected as 0.
    return "Model\r\n" + token + "\r\n";
}

std::string Std(const QString& text) {
    return text.toStdString();
}

QByteArray Bytes(const std::string& text) {
    // The size is passed along because a name may hold a NUL byte, at which a conversion from a
    // plain C string would stop.
    return QByteArray(text.data(), static_cast<qsizetype>(text.size()));
}

// The system's own converter from Windows-1251: iconv, or Windows' code page 1251 itself.
class SystemCodePage {
public:
#ifdef _WIN32
    bool usable() const {
        return IsValidCodePage(1251);
    }
    std::optional<std::string> toUtf8(unsigned char byte) const {
        const char in = static_cast<char>(byte);
        wchar_t wide[4];
        // With MB_ERR_INVALID_CHARS a byte without a character makes the call return 0 instead of
        // yielding a substitute, and that becomes nullopt. The input length is given as 1, so n
        // counts characters without a terminator.
        const int n = MultiByteToWideChar(1251, MB_ERR_INVALID_CHARS, &in, 1, wide, 4);
        if (n <= 0)
            return std::nullopt;
        char out[16];
        // The last two arguments must be null for CP_UTF8, or the call fails. No terminator is
        // written here either, hence the string is built from the returned length m.
        const int m = WideCharToMultiByte(CP_UTF8, 0, wide, n, out, sizeof out, nullptr, nullptr);
        return m > 0 ? std::optional(std::string(out, m)) : std::nullopt;
    }
#else
    // iconv_open takes the target encoding first and the source second.
    SystemCodePage() : converter_(iconv_open("UTF-8", "WINDOWS-1251")) {}
    ~SystemCodePage() {
        // A handle that failed to open must not be passed to iconv_close.
        if (usable()) {
            iconv_close(converter_);
        }
    }
    // The object owns the iconv handle; a copy would close the same handle a second time.
    SystemCodePage(const SystemCodePage&) = delete;
    SystemCodePage& operator=(const SystemCodePage&) = delete;
    bool usable() const {
        // iconv_open reports failure by the value -1 cast to iconv_t, not by a null pointer.
        return converter_ != reinterpret_cast<iconv_t>(-1);
    }
    std::optional<std::string> toUtf8(unsigned char byte) const {
        char in[1] = {static_cast<char>(byte)};
        char out[8];
        // iconv moves the pointers it is given, so it works on copies while in and out keep
        // marking the starts of the buffers.
        char* inPointer = in;
        char* outPointer = out;
        std::size_t inLeft = 1;
        std::size_t outLeft = sizeof out;
        if (iconv(converter_, &inPointer, &inLeft, &outPointer, &outLeft) == std::size_t(-1)) {
            return std::nullopt;
        }
        // outPointer now stands just past the last byte written, so the range holds the whole
        // character, and byte 0 gives a string of one NUL rather than an empty one.
        return std::string(out, outPointer);
    }

private:
    iconv_t converter_;
#endif
};

} // namespace

// Qt Test pairs the slots by name: X_data fills a table, then X runs once for each of its rows and
// fetches the columns by their names.
class TestParameterFile : public QObject {
    Q_OBJECT

private slots:
    void writesNumberTexts_data();
    void writesNumberTexts();
    void writesTheWholeFileByteForByte();
    void writesModelNames_data();
    void writesModelNames();
    void refusesNamesTheLineCannotHold_data();
    void refusesNamesTheLineCannotHold();
    void readsFiles_data();
    void readsFiles();
    void readsBackWrittenNumbers_data();
    void readsBackWrittenNumbers();
    void everyAcceptedNameReadsBack();
    void windows1251IsTheSystemsCodePage();
};

// Each text is 23 characters wide: a minus or a blank, one digit, the point, 14 decimals, E, the
// exponent's sign and four exponent digits. Infinities and NaN are padded on the left to the same
// width.
void TestParameterFile::writesNumberTexts_data() {
    QTest::addColumn<double>("value");
    QTest::addColumn<QByteArray>("text");

    QTest::newRow("12") << 12.0 << QByteArray(" 1.20000000000000E+0001");
    QTest::newRow("-0.5") << -0.5 << QByteArray("-5.00000000000000E-0001");
    QTest::newRow("zero") << 0.0 << QByteArray(" 0.00000000000000E+0000");
    // Zero keeps its sign in the text. Comparing the doubles could not show this, since -0.0 ==
    // 0.0.
    QTest::newRow("negative zero") << -0.0 << QByteArray("-0.00000000000000E+0000");
    QTest::newRow("one third") << 1.0 / 3 << QByteArray(" 3.33333333333333E-0001");
    // 9.9999999999999964..., 16th digit 6: the carry makes a new leading digit.
    QTest::newRow("carry into a new digit")
        << 9.999999999999996 << QByteArray(" 1.00000000000000E+0001");
    // 99999999999999.953125: a 16th digit of exactly 5 rounds up too.
    QTest::newRow("16th digit 5") << 99999999999999.95 << QByteArray(" 1.00000000000000E+0014");
    // 9.99999999999999467..., 16th digit 4: no carry.
    QTest::newRow("16th digit 4") << 9.999999999999995 << QByteArray(" 9.99999999999999E+0000");
    // The stored double is 0.14999999999999999444..., whose 16th significant digit is 9; rounding
    // to 15 digits carries back to 1.5.
    QTest::newRow("0.15 just below") << 0.15 << QByteArray(" 1.50000000000000E-0001");
    // 1.7976931348623157E308 has a 5 as its 16th digit, so the last kept digit goes from 1 to 2
    // and the text is larger than any double.
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << QByteArray(" 1.79769313486232E+0308");
    QTest::newRow("smallest double")
        << std::numeric_limits<double>::denorm_min() << QByteArray(" 4.94065645841247E-0324");
    QTest::newRow("negative small") << -2.5e-4 << QByteArray("-2.50000000000000E-0004");
    QTest::newRow("+Inf") << Inf << QByteArray("                   +Inf");
    QTest::newRow("-Inf") << -Inf << QByteArray("                   -Inf");
    QTest::newRow("NaN") << NaN << QByteArray("                    Nan");
    // Unlike zero, a NaN loses its sign in the text.
    QTest::newRow("negative NaN") << -NaN << QByteArray("                    Nan");
}

void TestParameterFile::writesNumberTexts() {
    QFETCH(double, value);
    QFETCH(QByteArray, text);
    QCOMPARE(Bytes(FileNumberText(value)), text);
}

// Neighbouring fields hold different values, so two swapped lines would show. The nine inputs come
// first, followed by nine results that the reader does not take.
void TestParameterFile::writesTheWholeFileByteForByte() {
    SpeakerRecord record;
    record.ModelName = "Динамик 10ГД-36";
    record.Re = 12;
    record.Fs = -0.5;
    record.Rmax = 0;
    record.Diameter = -0.0;
    record.Z1k = 9.999999999999996;
    record.F1 = 1.0 / 3;
    record.F2 = 123456.789;
    record.AddedMass = 2.5e-4;
    record.FsLoaded = 1e-300;
    record.Qms = Inf;
    record.Qes = -Inf;
    record.Qts = NaN;
    record.Sd = 0.0123;
    record.L = 0.15;
    record.Cms = 1;
    record.Vas = 2;
    record.Mms = 3;
    record.Mmd = 4;
    // Nonzero on purpose of the check: a line written for one of these would change both the bytes
    // and the length.
    record.R0 = 5; // R0, R12 and X1k are not in the file
    record.R12 = 6;
    record.X1k = 7;

    const QByteArray expected = "\xC4\xE8\xED\xE0\xEC\xE8\xEA 10\xC3\xC4-36\r\n"
                                " 1.20000000000000E+0001\r\n"  // Re
                                "-5.00000000000000E-0001\r\n"  // Fs
                                " 0.00000000000000E+0000\r\n"  // Rmax
                                "-0.00000000000000E+0000\r\n"  // Diameter
                                " 1.00000000000000E+0001\r\n"  // Z1k
                                " 3.33333333333333E-0001\r\n"  // F1
                                " 1.23456789000000E+0005\r\n"  // F2
                                " 2.50000000000000E-0004\r\n"  // AddedMass
                                " 1.00000000000000E-0300\r\n"  // FsLoaded
                                "                   +Inf\r\n"  // Qms
                                "                   -Inf\r\n"  // Qes
                                "                    Nan\r\n"  // Qts
                                " 1.23000000000000E-0002\r\n"  // Sd
                                " 1.50000000000000E-0001\r\n"  // L
                                " 1.00000000000000E+0000\r\n"  // Cms
                                " 2.00000000000000E+0000\r\n"  // Vas
                                " 3.00000000000000E+0000\r\n"  // Mms
                                " 4.00000000000000E+0000\r\n"; // Mmd
    const QByteArray written = Bytes(EncodeParameterFile(record));
    QCOMPARE(written, expected);
    // The name takes 15 bytes, one per character in Windows-1251, plus CR LF; each of the 18
    // numbers takes 23 characters plus CR LF. That makes 17 + 450 = 467 bytes.
    QCOMPARE(written.size(), 15 + 2 + 18 * 25);
}

// A name goes out in Windows-1251 if that has a byte for each character and the bytes could not be
// taken for UTF-8; otherwise the whole name goes out in UTF-8. The file carries no mark of the
// choice, so the reader has to find it from the bytes alone.
void TestParameterFile::writesModelNames_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("line"); // the name line without its CR LF

    QTest::newRow("empty") << "" << QByteArray("");
    QTest::newRow("ASCII") << "Model 1" << QByteArray("Model 1");
    // The literal is split because a hex escape takes in every hex digit that follows: "\xB95"
    // would be one oversized character, not B9 and the digit 5.
    QTest::newRow("Cyrillic in Windows-1251") << "Ёж №5"
                                              << QByteArray("\xA8\xE6 \xB9"
                                                            "5");
    QTest::newRow("euro sign in Windows-1251") << "€" << QByteArray("\x88");
    QTest::newRow("U+0098 is byte 0x98") << "a\u0098" << QByteArray("a\x98");
    QTest::newRow("umlauts Windows-1251 lacks") << "Größe"
                                                << QByteArray("Gr\xC3\xB6\xC3\x9F"
                                                              "e");
    QTest::newRow("check mark") << "✓" << QByteArray("\xE2\x9C\x93");
    // One character without a byte in Windows-1251 moves the entire name to UTF-8; the two
    // encodings are not mixed within a line.
    QTest::newRow("Cyrillic and a check mark")
        << "Да ✓" << QByteArray("\xD0\x94\xD0\xB0 \xE2\x9C\x93");
    // D0 90 in Windows-1251 would read back as UTF-8 "А".
    QTest::newRow("Windows-1251 bytes that are UTF-8, 2 bytes")
        << "Рђ" << QByteArray("\xD0\xA0\xD1\x92");
    // E2 80 93 would read back as "–".
    QTest::newRow("Windows-1251 bytes that are UTF-8, 3 bytes")
        << "вЂ“" << QByteArray("\xD0\xB2\xD0\x82\xE2\x80\x9C");
    // C4 opens a two-byte UTF-8 sequence, but E8 cannot continue it, so the reader cannot mistake
    // these bytes and the short form is kept.
    QTest::newRow("Windows-1251 bytes that are not UTF-8") << "Ди" << QByteArray("\xC4\xE8");
}

void TestParameterFile::writesModelNames() {
    QFETCH(QString, name);
    QFETCH(QByteArray, line);
    QCOMPARE(Bytes(ModelNameToFileBytes(Std(name))), line);

    SpeakerRecord record;
    record.ModelName = Std(name);
    // The blank after CR LF is the sign column of the first number, so nothing may stand between
    // the name line and Re.
    QVERIFY(Bytes(EncodeParameterFile(record)).startsWith(line + "\r\n "));
    QCOMPARE(QString::fromStdString(DecodeParameterFile(EncodeParameterFile(record)).ModelName),
             name);
}

// The column holds bytes, not a QString, because one of the names is not valid UTF-8 and would be
// altered by the conversion. A line break would push the rest of the name into the number lines,
// and Ctrl-Z would cut the name off on reading.
void TestParameterFile::refusesNamesTheLineCannotHold_data() {
    QTest::addColumn<QByteArray>("name");
    QTest::addColumn<QString>("message");

    const QString lineBreak = "The model name cannot contain a line break";
    QTest::newRow("LF") << QByteArray("A\nB") << lineBreak;
    QTest::newRow("CR") << QByteArray("A\rB") << lineBreak;
    QTest::newRow("CR LF at the end") << QByteArray("AB\r\n") << lineBreak;
    QTest::newRow("Ctrl-Z") << QByteArray("A\x1A"
                                          "B")
                            << "The model name cannot contain the character Ctrl+Z";
    QTest::newRow("not UTF-8") << QByteArray("A\xFF") << "The model name is not valid UTF-8 text";
}

void TestParameterFile::refusesNamesTheLineCannotHold() {
    QFETCH(QByteArray, name);
    QFETCH(QString, message);
    SpeakerRecord record;
    record.ModelName = name.toStdString();
    // The refusal has to come from the encoder itself, before there are any bytes to write to a
    // file.
    QCOMPARE(FailureOf([&] { EncodeParameterFile(record); }), message);
}

void TestParameterFile::readsFiles_data() {
    QTest::addColumn<QByteArray>("file");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QList<double>>("inputs");
    QTest::addColumn<QString>("failure");

    const QString invalid = "Invalid numeric input";
    const QString overflow = "Floating point overflow";
    const auto ok = [](const char* row, const QByteArray& file, const QString& name,
                       const QList<double>& inputs) {
        QTest::newRow(row) << file << name << Nine(inputs) << QString();
    };
    const auto token = [](const char* row, const QByteArray& text, double re) {
        QTest::newRow(row) << WithRe(text) << "Model" << Nine({re}) << QString();
    };
    // The name and inputs stay empty here because readsFiles compares them just for rows without a
    // failure.
    const auto bad = [](const char* row, const QByteArray& file, const QString& failure) {
        QTest::newRow(row) << file << QString() << QList<double>() << failure;
    };

    // The lines
    ok("empty file", "", "", {});
    ok("name without line end", "Model", "Model", {});
    ok("name and three numbers", "Model\r\n1\r\n2\r\n3\r\n", "Model", {1, 2, 3});
    ok("LF line ends", "Model\n1\n2\n", "Model", {1, 2});
    ok("unit after the number", "M\r\n8.5 Ohm\r\n4\r\n", "M", {8.5, 4});
    ok("rest of the line ignored", "M\r\n1 2 3\r\n4\r\n", "M", {1, 4});
    // A blank line does not count as a zero input: 2 lands in Fs, the second input, not further
    // down.
    ok("blank lines skipped", "M\r\n1\r\n\r\n \t\r\n2\r\n", "M", {1, 2});
    ok("blanks and controls before", "M\r\n\t \x01 7\r\n", "M", {7});
    // The CR ends the token 1 as a blank would, but the line runs on to the LF. So 2 is skipped as
    // the rest of the line and 3 becomes Fs.
    ok("lone CR does not end a number line", "M\r\n1\r2\r\n3\r\n", "M", {1, 3});
    // The name and nine inputs make ten lines. The eleventh would fail as a number if it were
    // read, which is how the row shows that it is not.
    ok("lines after the tenth not read",
       "M\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\n9\r\nbad\r\n", "M",
       {1, 2, 3, 4, 5, 6, 7, 8, 9});
    // The name line
    ok("lone CR in the name dropped", "Mo\rdel\r\n5\r\n", "Model", {5});
    // On the name line Ctrl-Z drops just the rest of that line, and the numbers below are still
    // read. On a number line it ends the file.
    ok("Ctrl-Z ends the name only",
       "Mod\x1A"
       "el\r\n5\r\n",
       "Mod", {5});
    // The number in front of Ctrl-Z still counts, while the 3 on the next line does not and its
    // input stays 0.
    ok("Ctrl-Z ends the numbers", "M\r\n1\r\n2\x1A\r\n3\r\n", "M", {1, 2});
    ok("Ctrl-Z on a line of its own", "M\r\n1\r\n\x1A\r\n3\r\n", "M", {1});
    ok("nothing after Ctrl-Z is read",
       "M\r\n1\r\n\x1A"
       "bad\r\n",
       "M", {1});
    ok("name in Windows-1251", "\xC4\xE8\xED\xE0\xEC\xE8\xEA\r\n", "Динамик", {});
    ok("name in UTF-8", "\xD0\x94\xD0\xB0 \xE2\x9C\x93\r\n", "Да ✓", {});
    // D0 94 alone is a valid sequence, but the last D0 lacks its second byte. One such fault turns
    // the whole name into Windows-1251, giving three characters.
    ok("broken UTF-8 is Windows-1251", "\xD0\x94\xD0\r\n", "Р”Р", {});
    ok("byte 0x98", "\x98\r\n", "\u0098", {});
    // Tokens are cut at 64 bytes; the rest of the line is skipped.
    ok("65-byte token", "M\r\n" + QByteArray(64, '0') + "7\r\n", "M", {0});
    // 63 zeros and the 1 fill the 64 bytes. The x would make the token invalid if it were part of
    // it.
    ok("65th byte never read", "M\r\n" + QByteArray(63, '0') + "1x\r\n", "M", {1});
    ok("64 digits", "M\r\n1" + QByteArray(63, '0') + "\r\n", "M", {1e63});

    // The number text
    token("integer", "12", 12);
    token("plus sign", "+5", 5);
    token("negative", "-2.5", -2.5);
    token("point then digits", ".5", 0.5);
    token("digits then point", "5.", 5);
    token("lone point", ".", 0);
    // A missing mantissa counts as 0, whereas a missing exponent, as in "5E" below, is an error.
    token("exponent without mantissa", "E5", 0);
    token("small e and signs", "-.5e+1", -5);
    token("as the program writes it", " 1.23456789000000E+0005", 123456.789);
    token("largest double", "1.7976931348623157E308", std::numeric_limits<double>::max());
    token("smallest double", "4.9406564584124654E-324", std::numeric_limits<double>::denorm_min());
    token("below the smallest double", "1E-400", 0);
    // From power 5120 on the result is infinity without a failure, while smaller powers that do
    // not fit a double, such as 1E400, are refused as overflow.
    token("power 5120 is infinite", "1E5120", Inf);
    token("1E5200 is infinite", "1E5200", Inf);
    token("negative infinity", "-1E5200", -Inf);
    // At this power the mantissa no longer matters, so even zero gives infinity; at power 400 it
    // still gives zero.
    token("zero mantissa at power 5120", "0E5120", Inf);
    token("1E-5200 is zero", "1E-5200", 0);
    token("power -5120 is zero", "1E-5120", 0);
    token("zero mantissa, large power", "0E400", 0);
    bad("1E400", WithRe("1E400"), overflow);
    bad("beyond the extended range", WithRe("1E5000"), overflow);
    // The digit after the point lowers the power by one, from 5120 to 5119. That is just under the
    // limit for infinity, so the row overflows where "1E5120" does not.
    bad("power 5119 after the fraction", WithRe("1.0E5120"), overflow);
    bad("just beyond a double", WithRe("1.8E308"), overflow);
    bad("5E", WithRe("5E"), invalid);
    bad("5E+", WithRe("5E+"), invalid);
    bad("+", WithRe("+"), invalid);
    bad("-", WithRe("-"), invalid);
    // The comma is refused rather than ending the number, so 8,5 cannot slip through as 8.
    bad("comma", WithRe("8,5"), invalid);
    bad("two points", WithRe("1.2.3"), invalid);
    bad("hexadecimal", WithRe("0x10"), invalid);
    bad("two signs", WithRe("--1"), invalid);
    bad("letter after the exponent", WithRe("1e5x"), invalid);
    bad("written infinity", WithRe("+Inf"), invalid);
    bad("written NaN", WithRe("Nan"), invalid);
    bad("8,5 in Fs", "Model\r\n1\r\n8,5\r\n3\r\n", invalid);
    // The counterpart of the row with eleven lines: the tenth line, the ninth input, is still read
    // and checked.
    bad("bad ninth input", "M\r\n1\r\n2\r\n3\r\n4\r\n5\r\n6\r\n7\r\n8\r\nx9\r\n", invalid);
}

void TestParameterFile::readsFiles() {
    QFETCH(QByteArray, file);
    QFETCH(QString, name);
    QFETCH(QList<double>, inputs);
    QFETCH(QString, failure);

    SpeakerRecord read;
    // A row that should succeed has an empty failure text, so this one comparison covers both an
    // unexpected failure and a missing one.
    QCOMPARE(FailureOf([&] { read = DecodeParameterFile(file.toStdString()); }), failure);
    if (failure.isEmpty()) {
        QCOMPARE(QString::fromStdString(read.ModelName), name);
        QCOMPARE(InputsOf(read), inputs);
    }
}

// A save keeps 15 significant digits, so a number comes back unchanged if those are enough to find
// the same double again, and as its rounded neighbour if not.
void TestParameterFile::readsBackWrittenNumbers_data() {
    QTest::addColumn<double>("written");
    QTest::addColumn<double>("read");
    QTest::addColumn<QString>("failure");

    QTest::newRow("8.5") << 8.5 << 8.5 << QString();
    QTest::newRow("negative") << -0.0123 << -0.0123 << QString();
    QTest::newRow("15 digits") << 123456789012345.0 << 123456789012345.0 << QString();
    QTest::newRow("one third comes back with 15 digits")
        << 1.0 / 3 << 0.333333333333333 << QString();
    QTest::newRow("tiny") << 1e-300 << 1e-300 << QString();
    // The text 4.94065645841247E-0324 is not exact, but the smallest double is the nearest one to
    // it.
    QTest::newRow("smallest double") << std::numeric_limits<double>::denorm_min()
                                     << std::numeric_limits<double>::denorm_min() << QString();
    // The 15 digits of the largest double round up beyond it.
    QTest::newRow("largest double")
        << std::numeric_limits<double>::max() << 0.0 << "Floating point overflow";
    // "+Inf" is written, but it is not a number text.
    QTest::newRow("infinity") << Inf << 0.0 << "Invalid numeric input";
}

void TestParameterFile::readsBackWrittenNumbers() {
    QFETCH(double, written);
    QFETCH(double, read);
    QFETCH(QString, failure);

    SpeakerRecord record;
    record.FsLoaded = written; // the last input: every line before it is read too
    record.Mmd = written;      // the last line: never read
    SpeakerRecord inputs;
    QCOMPARE(FailureOf([&] { inputs = DecodeParameterFile(EncodeParameterFile(record)); }),
             failure);
    if (failure.isEmpty()) {
        QCOMPARE(inputs.FsLoaded, read);
    }
}

// Any name Save accepts must come back as it was, whichever bytes it was written in.
void TestParameterFile::everyAcceptedNameReadsBack() {
    const auto roundTrip = [](const std::string& name) {
        // The numbers keep their defaults, so a difference can come from the name alone.
        return DecodeParameterFile(EncodeParameterFile(SpeakerRecord{.ModelName = name})).ModelName;
    };
    std::u32string all;
    for (int byte = 0; byte < 256; ++byte) {
        // Line feed, carriage return and Ctrl-Z are the three characters the encoder refuses. Byte
        // 0 is not among them, so a NUL in a name has to survive as well.
        if (byte != '\n' && byte != '\r' && byte != 26) {
            const char32_t c = Windows1251ToUnicode(static_cast<unsigned char>(byte));
            std::string name = "a";
            name += EncodeUtf8(std::u32string(1, c));
            QCOMPARE(roundTrip(name), name);
            all += c;
        }
    }
    // The 253 characters together in one name: a mix in which single bytes no longer decide the
    // encoding.
    QCOMPARE(roundTrip(EncodeUtf8(all)), EncodeUtf8(all));

    // Every pair of upper-half characters: the ones whose bytes look like UTF-8 come back too.
    int writtenAsUtf8 = 0;
    for (int first = 0x80; first < 256; ++first) {
        for (int second = 0x80; second < 256; ++second) {
            const std::string name = EncodeUtf8(
                std::u32string{Windows1251ToUnicode(static_cast<unsigned char>(first)),
                               Windows1251ToUnicode(static_cast<unsigned char>(second))});
            if (roundTrip(name) != name) {
                QFAIL(qPrintable(QString("%1 %2 does not read back").arg(first).arg(second)));
            }
            // An upper-half character takes at least two bytes in UTF-8 but one in Windows-1251,
            // so equal bytes can only mean that the name was written as UTF-8.
            writtenAsUtf8 += ModelNameToFileBytes(name) == name ? 1 : 0;
        }
    }
    // Of the 16384 pairs, 1920 have Windows-1251 bytes that form one valid two-byte sequence. C0
    // and C1 are left out as lead bytes because UTF-8 does not allow them. A different count means
    // that the encoder falls back too often or too rarely.
    QCOMPARE(writtenAsUtf8, 30 * 64); // C2..DF followed by 80..BF

    // These go past the single-byte table: characters of two, three and four UTF-8 bytes, a mix
    // with Cyrillic, and a last name whose bytes A0 98 AD are continuation bytes without a lead.
    for (const char* name : {"Größe", "✓", "日本語", "😀 emoji", "Ж✓", "\u00A0\u0098\u00AD"}) {
        QCOMPARE(roundTrip(name), std::string(name));
    }
}

void TestParameterFile::windows1251IsTheSystemsCodePage() {
    const SystemCodePage system;
    if (!system.usable()) {
        QSKIP("the system has no Windows-1251 converter to compare with");
    }
    for (int byte = 0; byte < 256; ++byte) {
        const unsigned char b = static_cast<unsigned char>(byte);
        const char32_t c = Windows1251ToUnicode(b);
        // Going there and back for each byte also proves that no two bytes share a character. It
        // stands before the skip below so that 0x98 is covered too.
        QCOMPARE(UnicodeToWindows1251(c), std::optional<unsigned char>(b));
        if (byte == 0x98) {
            continue; // undefined in the code page; the system's converter refuses it
        }
        const std::optional<std::string> utf8 = system.toUtf8(b);
        QVERIFY(utf8);
        QCOMPARE(*utf8, EncodeUtf8(std::u32string(1, c)));
    }
    // The loop did not compare this byte with the system, so its character is fixed here by value.
    QCOMPARE(Windows1251ToUnicode(0x98), U'\u0098');

    // Every character with a byte maps back to it; the others have none.
    int characters = 0;
    for (char32_t c = 0; c < 0x3000; ++c) {
        if (const auto b = UnicodeToWindows1251(c)) {
            QCOMPARE(Windows1251ToUnicode(*b), c);
            ++characters;
        }
    }
    // The loop above found 256 different characters. A count of 256 here shows that they lie below
    // U+3000 and that no other character in that range was given a byte.
    QCOMPARE(characters, 256);
}

// Runs with a QCoreApplication and no GUI, so the test needs no display.
QTEST_GUILESS_MAIN(TestParameterFile)
#include "tst_parameter_file.moc"
