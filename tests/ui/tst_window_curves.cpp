// "Открыть" with an impedance curve: the file types of its dialog, the fields a curve fills, and
// the two "Ok" steps on what it filled.
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "sweep/driver_model.h"
#include "ui/curve_open.h"
#include "ui/form1.h"

#include "box_closer.h"
#include "dialog_answers.h"

#include <QAbstractButton>
#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace field = vufelor::calc::field;

namespace {

const QString FreeAir = QStringLiteral("Импедансная кривая (*.zma *.txt)");
const QString WithWeight = QStringLiteral("Импедансная кривая с грузом (*.zma *.txt)");

// A driver of Re 6.1 ohm, Fs 37 Hz, Qms 2.59, Qes 0.44, L 0.48 mH; with the 20 g weight its
// moving mass of 20 g doubles, so Fs falls by √2.
constexpr double Re = 6.1, Fs = 37.0, Qms = 2.59, Qes = 0.44, Mms = 20.0;

std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// The model's curve as a measurement program exports it: a title line, tabs, CRLF.
QByteArray Export(double fs, double qms) {
    const vufelor::sweep::DriverModel model =
        vufelor::sweep::ModelFromParameters(Re, fs, qms, Qes * qms / Qms, 0.48);
    std::string text = "Freq(Hz)\tMag(Ohm)\tPhase(Deg)\r\n";
    for (int i = 0; i <= 330; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const std::complex<double> z = vufelor::sweep::Impedance(model, f);
        text += Number(f) + "\t" + Number(std::abs(z)) + "\t" +
                Number(std::arg(z) * 180 / std::numbers::pi) + "\r\n";
    }
    return QByteArray::fromStdString(text);
}

QString Write(const QTemporaryDir& dir, const char* name, const QByteArray& bytes) {
    QFile file(dir.filePath(name));
    if (file.open(QIODevice::WriteOnly)) {
        file.write(bytes);
    }
    return file.fileName();
}

double Shown(const TForm1& form, std::string_view name) {
    return static_cast<double>(vufelor::calc::FieldNumber(form, name));
}

const std::string_view Inputs[] = {field::ModelName, field::Re,      field::Fs, field::Rmax,
                                   field::Diameter,  field::Z1k,     field::F1, field::F2,
                                   field::AddedMass, field::FsLoaded};

QStringList InputTexts(const TForm1& form) {
    QStringList texts;
    for (std::string_view name : Inputs) {
        texts << QString::fromStdString(form.text(name));
    }
    return texts;
}

} // namespace

class TestWindowCurves : public QObject {
    Q_OBJECT

private slots:
    void curvesFillTheReadingsAndBothStepsGiveTheDriver();
    void aNewDriversFreeCurveEmptiesTheWeight();
    void aReContradictedByTheCurveIsSaid();
    void failuresShowTheErrorBox_data();
    void failuresShowTheErrorBox();
    void theFileNamedAtStartOpensAsAFreeAirCurve();
    void theFileNamedAtStartIsSortedAsTheDialogSortsIt();
    void aCurveLeftOnTheParameterFileTypeIsOfferedAsACurve_data();
    void aCurveLeftOnTheParameterFileTypeIsOfferedAsACurve();

private:
    QTemporaryDir dir_;
};

void TestWindowCurves::curvesFillTheReadingsAndBothStepsGiveTheDriver() {
    const QString free = Write(dir_, "free.txt", Export(Fs, Qms));
    // Twice the moving mass: Fs/√2, and Qms rises by √2 with the same losses.
    const QString loaded =
        Write(dir_, "loaded.zma", Export(Fs / std::sqrt(2.0), Qms * std::sqrt(2.0)));

    TForm1 form;
    form.show();
    form.setSeparator(U',');
    form.setText(field::ModelName, "Seas");
    form.setText(field::Re, "6,1");
    form.setText(field::Diameter, "0,13");
    form.setText(field::AddedMass, "20");
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(free, FreeAir)}), 0);
    QCOMPARE(form.text(field::ModelName), std::string("Seas"));
    QCOMPARE(form.text(field::FsLoaded), std::string()); // the free-air curve leaves FsLoaded alone
    QVERIFY(form.text(field::F1).find(',') != std::string::npos); // the locale's separator
    QVERIFY(std::abs(Shown(form, field::Fs) / Fs - 1) < 0.002);
    QVERIFY(std::abs(Shown(form, field::Rmax) / (Re + Re * Qms / Qes) - 1) < 0.002);
    QVERIFY(Shown(form, field::F1) < Fs && Shown(form, field::F2) > Fs);
    QVERIFY(Shown(form, field::Z1k) > Re);

    const QStringList afterFree = InputTexts(form);
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(loaded, WithWeight)}), 0);
    QVERIFY(std::abs(Shown(form, field::FsLoaded) / (Fs / std::sqrt(2.0)) - 1) < 0.002);
    // Both curves are fitted at once, so Fs, Rmax, F1, F2 and Z1k are the joint fit's, still the
    // driver's; the name, Re, the diameter and the weight stay as they were.
    QVERIFY(std::abs(Shown(form, field::Fs) / Fs - 1) < 0.002);
    for (const int kept : {0, 1, 4, 8}) {
        QCOMPARE(InputTexts(form)[kept], afterFree[kept]);
    }

    // The curve window: separate from the main window, not modal, showing the curves.
    auto* curves = form.findChild<QWidget*>(QStringLiteral("curveWindow"));
    QVERIFY(curves && curves->isVisible() && curves->isWindow());
    QVERIFY(!curves->isModal() && QApplication::activeModalWidget() == nullptr);

    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    // The fields hold the fitted driver's readings, which the steps turn back into the driver
    // whatever its coil: within 0.5 %.
    QVERIFY2(std::abs(Shown(form, field::Qms) / Qms - 1) < 0.005, form.text(field::Qms).c_str());
    QVERIFY2(std::abs(Shown(form, field::Qes) / Qes - 1) < 0.005, form.text(field::Qes).c_str());
    QVERIFY2(std::abs(Shown(form, field::Mms) / Mms - 1) < 0.005, form.text(field::Mms).c_str());
    QVERIFY(Shown(form, field::Vas) > 0); // Vas
}

// After one driver's curves, the next driver's free-air curve empties the weight and FsLoaded
// (kept, they would give it the earlier driver's moving mass: here a negative Mms and Vas), and
// the curve window says so.
void TestWindowCurves::aNewDriversFreeCurveEmptiesTheWeight() {
    const QString first = Write(dir_, "first.txt", Export(Fs, Qms));
    const QString weighted =
        Write(dir_, "first-20g.txt", Export(Fs / std::sqrt(2.0), Qms * std::sqrt(2.0)));
    const QString next = Write(dir_, "next.txt", Export(21.0, Qms));

    TForm1 form;
    form.show();
    form.setSeparator(U',');
    form.setText(field::Re, "6,1");
    form.setText(field::Diameter, "0,13");
    form.setText(field::AddedMass, "20");
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(first, FreeAir)}), 0);
    QCOMPARE(form.text(field::AddedMass), std::string("20")); // the first curve keeps it
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(weighted, WithWeight)}), 0);
    QVERIFY(!form.text(field::FsLoaded).empty());
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(next, FreeAir)}), 0);
    QCOMPARE(form.text(field::AddedMass), std::string());
    QCOMPARE(form.text(field::FsLoaded), std::string());
    QVERIFY(std::abs(Shown(form, field::Fs) / 21.0 - 1) < 0.002);
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    QCOMPARE(form.text(field::Mms), std::string("ERROR!"));

    // The words, as the curve window shows them under its plot.
    vufelor::calc::FieldTable fields(U',');
    fields.setText(field::Re, "6,1");
    fields.setText(field::AddedMass, "20");
    vufelor::ui::CurveSession session;
    session.Open(fields, first.toStdString(), false);
    const std::string z1k =
        "; Z1k — такое, при котором L равна индуктивности подогнанной катушки на 1 кГц";
    const std::vector<std::string> alone{
        "Подгонка модели отличная: в поля занесены отсчёты подогнанной модели" + z1k};
    QCOMPARE(session.notes(), alone);
    session.Open(fields, weighted.toStdString(), true);
    const std::vector<std::string> joint{
        "Совместная подгонка отличная: в поля занесены отсчёты подогнанной модели" + z1k,
        "Совместная подгонка отличная: FsLoaded — резонанс подогнанной модели с грузом"};
    QCOMPARE(session.notes(), joint);
    session.Open(fields, next.toStdString(), false);
    const std::vector<std::string> newDriver{
        "Новая кривая без груза — новый динамик: прежние кривые убраны, масса груза и FsLoaded "
        "очищены (введите массу до открытия кривой с грузом)",
        alone.front()};
    QCOMPARE(session.notes(), newDriver);
}

// Re typed 7 % above what the curve comes down to: the fit, Re held, may still be rated
// Excellent, and the curve window must say what the command line warns of.
void TestWindowCurves::aReContradictedByTheCurveIsSaid() {
    const QString free = Write(dir_, "re.txt", Export(Fs, Qms));
    vufelor::calc::FieldTable fields(U',');
    fields.setText(field::Re, "6,55");
    vufelor::ui::CurveSession session;
    session.Open(fields, free.toStdString(), false);
    const std::vector<std::string>& notes = session.notes();
    QVERIFY2(std::any_of(notes.begin(), notes.end(),
                         [](const std::string& note) {
                             return note.rfind("Внимание: кривая опускается до ", 0) == 0 &&
                                    note.find("ниже Re 6,55 Ом") != std::string::npos;
                         }),
             notes.empty() ? "no notes" : notes.back().c_str());
}

void TestWindowCurves::failuresShowTheErrorBox_data() {
    QTest::addColumn<QByteArray>("curve");
    QTest::addColumn<QString>("re");
    QTest::addColumn<QString>("message");
    // Whether the file named at start gives the same box: all but a parameter file, which then
    // opens as one.
    QTest::addColumn<bool>("sameAtStart");

    const QByteArray good = Export(Fs, Qms);
    const QString needRe = QStringLiteral("Сначала введите Re, сопротивление, измеренное "
                                          "омметром: по нему находятся резонанс, F1 и F2.");
    QTest::newRow("no Re") << good << "" << needRe << true;
    QTest::newRow("Re not a number") << good << "6.1" << needRe << true;
    QTest::newRow("bad line") << QByteArray("* curve\n10 6 1\n20 6,5 2\n") << "6,1"
                              << QStringLiteral("Строка 3: столбцов 4, а нужны частота, "
                                                "сопротивление и, если есть, фаза (дробная часть "
                                                "отделена запятой?)")
                              << true;
    QTest::newRow("too few points")
        << QByteArray("10 6 1\n20 7 2\n") << "6,1"
        << QStringLiteral("В кривой точек: 2, а нужно не меньше 10.") << true;
    QTest::newRow("Re above the curve")
        << good << "100" << QStringLiteral("Кривая нигде не поднимается выше Re.") << true;
    QTest::newRow("parameter file") << QByteArray("Seas\n6.1\n37\n") << "6,1"
                                    << QStringLiteral("Строка 2: столбцов 1, а нужны частота, "
                                                      "сопротивление и, если есть, фаза.")
                                    << false;
    // Named at start, a PDF is refused as the dialog refuses it, before a line is read.
    QTest::newRow("PDF") << QByteArray("%PDF-1.4\n%\xE2\xE3\xCF\xD3\n0 0 612 792 re\n") << "6,1"
                         << QStringLiteral("Файл не текстовый (PDF, рисунок или другой двоичный "
                                           "файл): это не импедансная кривая и не файл "
                                           "параметров.")
                         << true;
    // The dialog lets no missing file be chosen; named at start, one can be. The message is
    // the one every file command gives.
    QTest::newRow("no such file") << QByteArray() << "6,1" << QStringLiteral("File not found.")
                                  << true;
}

void TestWindowCurves::failuresShowTheErrorBox() {
    QFETCH(QByteArray, curve);
    QFETCH(QString, re);
    QFETCH(QString, message);
    QFETCH(bool, sameAtStart);
    const QString path =
        curve.isEmpty() ? dir_.filePath("missing.zma") : Write(dir_, "curve.zma", curve);

    TForm1 form;
    form.show();
    form.setSeparator(U',');
    form.setText(field::Re, re.toStdString());
    form.setText(field::Fs, "40");
    const QStringList before = InputTexts(form);
    QString shown = message;
    if (!curve.isEmpty()) {
        QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(path, FreeAir),
                                                          PressInBox(QMessageBox::Ok, &shown)}),
                 0);
        QCOMPARE(shown, message);
        QCOMPARE(InputTexts(form), before);
        const auto* curves = form.findChild<QWidget*>(QStringLiteral("curveWindow"));
        QVERIFY(curves == nullptr || !curves->isVisible());
    }

    // Named at start ("vufelor FILE"), the file gives the same box, and the window stays. A
    // parameter file opens as one (theFileNamedAtStartIsSortedAsTheDialogSortsIt).
    if (!sameAtStart) {
        return;
    }
    TForm1 started;
    started.show();
    started.setSeparator(U',');
    started.setText(field::Re, re.toStdString());
    started.setText(field::Fs, "40");
    BoxCloser closer;
    started.openFileNamedAtStart(path.toStdString());
    QCOMPARE(closer.texts(), QStringList{shown});
    QCOMPARE(InputTexts(started), before);
    QVERIFY(started.isVisible());
}

// "vufelor FILE": the file opens as the open dialog opens it with the free-air curve type, and
// fills the same fields with the same texts.
void TestWindowCurves::theFileNamedAtStartOpensAsAFreeAirCurve() {
    const QString path = Write(dir_, "measured.zma", Export(Fs, Qms));
    QStringList filled[2];
    for (int started = 0; started < 2; ++started) {
        TForm1 form;
        form.show();
        form.setSeparator(U',');
        form.setText(field::Re, "6,1");
        if (started) {
            BoxCloser closer;
            form.openFileNamedAtStart(path.toStdString());
            QCOMPARE(closer.texts(), QStringList());
        } else {
            QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(path, FreeAir)}), 0);
        }
        QVERIFY(std::abs(Shown(form, field::Fs) / Fs - 1) < 0.002);
        auto* curves = form.findChild<QWidget*>(QStringLiteral("curveWindow"));
        QVERIFY(curves && curves->isVisible());
        filled[started] = InputTexts(form);
    }
    QCOMPARE(filled[1], filled[0]);
}

// "vufelor FILE" with a saved parameter file: its inputs fill their fields, as the open dialog's
// default type fills them, with no box and no curve window.
void TestWindowCurves::theFileNamedAtStartIsSortedAsTheDialogSortsIt() {
    const QString path = Write(dir_, "seas", "Seas\r\n6.1\r\n37\r\n24\r\n0.13\r\n");
    QStringList filled[2];
    for (int started = 0; started < 2; ++started) {
        TForm1 form;
        form.show();
        form.setSeparator(U',');
        if (started) {
            BoxCloser closer;
            form.openFileNamedAtStart(path.toStdString());
            QCOMPARE(closer.texts(), QStringList());
        } else {
            QCOMPARE(
                ClickAnswering(form.controls().Button6,
                               {ChooseFileOfType(path, QStringLiteral("Файл параметров (*)"))}),
                0);
        }
        QCOMPARE(form.text(field::ModelName), std::string("Seas"));
        QCOMPARE(Shown(form, field::Fs), 37.0);
        QVERIFY(form.findChild<QWidget*>(QStringLiteral("curveWindow")) == nullptr);
        filled[started] = InputTexts(form);
    }
    QCOMPARE(filled[1], filled[0]);
}

namespace {

// Answers the question about a curve with the button of this text, keeping the question.
Answer PressNamed(const QString& button, QString& question) {
    return [button, &question](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr) {
            return false;
        }
        question = box->text();
        for (QAbstractButton* candidate : box->buttons()) {
            if (candidate->text() == button) {
                candidate->click();
                return true;
            }
        }
        return false;
    };
}

} // namespace

void TestWindowCurves::aCurveLeftOnTheParameterFileTypeIsOfferedAsACurve_data() {
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("button");
    QTest::addColumn<int>("filled"); // the index in Inputs of a field the answer fills
    QTest::newRow("zma, free air") << "free.zma"
                                   << "Кривая без груза" << 2;
    QTest::newRow("text export, with the weight") << "loaded.txt"
                                                  << "Кривая с грузом" << 9;
    QTest::newRow("declined") << "free.zma"
                              << "Отмена" << -1;
}

// The default file type, the parameter file, left on a curve: its first numbers would become
// the model name, Re, Fs and the rest. The window says what the file is and offers to read it as
// the curve it is.
void TestWindowCurves::aCurveLeftOnTheParameterFileTypeIsOfferedAsACurve() {
    QFETCH(QString, name);
    QFETCH(QString, button);
    QFETCH(int, filled);
    const QString path = Write(dir_, name.toUtf8().constData(), Export(Fs, Qms));

    TForm1 form;
    form.show();
    form.setSeparator(U',');
    form.setText(field::ModelName, "Seas");
    form.setText(field::Re, "6,1");
    const QStringList before = InputTexts(form);
    QString question;
    QCOMPARE(
        ClickAnswering(form.controls().Button6, {ChooseFile(path), PressNamed(button, question)}),
        0);
    QCOMPARE(question, QStringLiteral("Файл «%1» — импедансная кривая, а не файл параметров: "
                                      "прочитанные как параметры, её числа стали бы "
                                      "бессмыслицей.\n\nОткрыть его как кривую?")
                           .arg(name));
    if (filled < 0) {
        QCOMPARE(InputTexts(form), before);
        return;
    }
    QVERIFY(std::abs(Shown(form, Inputs[filled]) / Fs - 1) < 0.002);
    QCOMPARE(InputTexts(form).mid(0, 2), before.mid(0, 2)); // the model name and Re as typed
}

QTEST_MAIN(TestWindowCurves)
#include "tst_window_curves.moc"
