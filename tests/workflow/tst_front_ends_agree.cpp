// The window and "vufelor-cli fit -o" decide alike what the curves of a driver put into the
// fields: on the same curves and weights they write the same parameter file, byte for byte.
#include "calc/field_names.h"
#include "files/parameter_file.h"
#include "sweep/driver_model.h"
#include "ui/form1.h"

#include "cli_run.h"
#include "dialog_answers.h"

#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>
#include <QtTest>

#include <charconv>
#include <cmath>
#include <numbers>
#include <string>

namespace field = vufelor::calc::field;

namespace {

const QString FreeAir = QStringLiteral("Импедансная кривая (*.zma *.txt)");
const QString WithWeight = QStringLiteral("Импедансная кривая с грузом (*.zma *.txt)");

std::string Number(double value) {
    char text[32];
    return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

// A driver of Re 6.1 ohm, Fs 37 Hz, Qms 2.59, Qes 0.44, 0.48 mH and a moving mass of 20 g, with
// a weight of mass g, as a measurement program exports it.
QByteArray Export(double mass) {
    const auto driver = vufelor::sweep::ModelFromParameters(6.1, 37.0, 2.59, 0.44, 0.48);
    std::string text = "Freq(Hz)\tMag(Ohm)\tPhase(Deg)\r\n";
    for (int i = 0; i <= 330; ++i) {
        const double f = 10 * std::pow(10.0, i / 100.0);
        const auto z = vufelor::sweep::Impedance(driver, f, 1 + mass / 20);
        text += Number(f) + "\t" + Number(std::abs(z)) + "\t" +
                Number(std::arg(z) * 180 / std::numbers::pi) + "\r\n";
    }
    return QByteArray::fromStdString(text);
}

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// As the user types it into a window whose separator is a comma.
std::string Typed(const QString& number) {
    return QString(number).replace('.', ',').toStdString();
}

} // namespace

class TestFrontEndsAgree : public QObject {
    Q_OBJECT

private slots:
    void sameParameterFile_data();
    void sameParameterFile();

private:
    QTemporaryDir dir_;
};

void TestFrontEndsAgree::sameParameterFile_data() {
    QTest::addColumn<QString>("free");
    QTest::addColumn<QStringList>("weighted"); // in the order opened
    QTest::addColumn<QStringList>("masses");   // g, one per weighted curve
    QTest::addColumn<QString>("re");
    QTest::addColumn<QString>("diameter");

    const auto write = [this](const char* name, const QByteArray& bytes) {
        QFile file(dir_.filePath(name));
        if (file.open(QIODevice::WriteOnly)) {
            file.write(bytes);
        }
        return file.fileName();
    };
    // Two weights: the fields, and so the file, hold the latest one and its FsLoaded.
    QTest::newRow("model driver, 20 g then 40 g")
        << write("model.txt", Export(0))
        << QStringList{write("model-20g.txt", Export(20)), write("model-40g.txt", Export(40))}
        << QStringList{"20", "40"} << "6.1"
        << "0.13";
    // Real curves, on which the two once decided differently.
    const QString real = QStringLiteral(REAL_CURVES "/");
    QTest::newRow("LS10-44 free and 100 g")
        << real + "dayton-ls10-44-free.txt" << QStringList{real + "dayton-ls10-44-m100g.txt"}
        << QStringList{"100"} << "7.41"
        << "0.205";
}

void TestFrontEndsAgree::sameParameterFile() {
    QFETCH(QString, free);
    QFETCH(QStringList, weighted);
    QFETCH(QStringList, masses);
    QFETCH(QString, re);
    QFETCH(QString, diameter);
    if (!QFile::exists(free)) {
        QSKIP("the real curves are not beside the source tree (../shared/real-curves)");
    }
    const QString tag = QString::fromUtf8(QTest::currentDataTag()).replace(' ', '_');

    const QString byCommand = dir_.filePath(tag + "-cli.txt");
    QStringList arguments{"fit", free, "--re", re, "--diameter", diameter, "-o", byCommand};
    for (int i = 0; i < weighted.size(); ++i) {
        arguments << "--loaded" << weighted[i] << "--mass" << masses[i];
    }
    const CliRun cli = RunCli(arguments);
    QVERIFY2(cli.status == 0, cli.err.constData());

    const QString byWindow = dir_.filePath(tag + "-window.txt");
    TForm1 form;
    form.show();
    form.setSeparator(U',');
    form.setText(field::ModelName, QFileInfo(free).completeBaseName().toStdString());
    form.setText(field::Re, Typed(re));
    form.setText(field::Diameter, Typed(diameter));
    QCOMPARE(ClickAnswering(form.controls().Button6, {ChooseFileOfType(free, FreeAir)}), 0);
    for (int i = 0; i < weighted.size(); ++i) {
        form.setText(field::AddedMass, Typed(masses[i]));
        QCOMPARE(
            ClickAnswering(form.controls().Button6, {ChooseFileOfType(weighted[i], WithWeight)}),
            0);
    }
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    QCOMPARE(ClickAnswering(form.controls().Button7, {ChooseFile(byWindow)}), 0);

    const QByteArray file = Contents(byCommand);
    QVERIFY(!file.isEmpty());
    QCOMPARE(Contents(byWindow), file);
    const auto inputs = vufelor::files::DecodeParameterFile(file.toStdString());
    QCOMPARE(inputs.AddedMass, masses.back().toDouble());
    QVERIFY(inputs.FsLoaded > 0 && inputs.FsLoaded < inputs.Fs);
}

QTEST_MAIN(TestFrontEndsAgree)
#include "tst_front_ends_agree.moc"
