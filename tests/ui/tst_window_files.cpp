// "Открыть" and "Сохранить" end to end: real clicks, the real file dialogs answered as the user
// answers them, and the files on disk.
#include "calc/field_numbers.h"
#include "files/parameter_file.h"
#include "ui/form1.h"

#include "dialog_answers.h"

#include <QFile>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

void Type(TForm1& form, const char* name, const char* text) {
    form.setText(name, text);
}

// A measured driver typed in and both steps run.
void Measure(TForm1& form) {
    Type(form, "Edit11", "Динамик 10ГД-34");
    Type(form, "Edit1", "6");
    Type(form, "Edit3", "24");
    Type(form, "Edit4", "2");
    Type(form, "Edit10", "10");
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    Type(form, "Edit2", "40");
    Type(form, "Edit6", "30");
    Type(form, "Edit7", "50");
    Type(form, "Edit8", "30");
    Type(form, "Edit9", "20");
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
}

const char* const Inputs[] = {"Edit11", "Edit1", "Edit2", "Edit3", "Edit4",
                              "Edit10", "Edit6", "Edit7", "Edit8", "Edit9"};

QStringList InputTexts(const TForm1& form) {
    QStringList texts;
    for (const char* name : Inputs)
        texts << QString::fromStdString(form.text(name));
    return texts;
}

} // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT

private slots:
    void init();
    void saveThenOpen();
    void replacingAsksFirst();
    void cancelChangesNothing();
    void failedOpenShowsTheErrorBox();

private:
    QTemporaryDir dir_;
};

void TestWindowFiles::init() {
    vufelor::DecimalSeparator = U',';
}

void TestWindowFiles::saveThenOpen() {
    const QString path = dir_.filePath("driver.txt");
    TForm1 form;
    form.show();
    Measure(form);
    const QStringList typed = InputTexts(form);

    QCOMPARE(ClickAnswering(form.controls().Button7, {ChooseFile(path)}), 0);
    QCOMPARE(Contents(path),
             QByteArray::fromStdString(vufelor::EncodeParameterFile(form.record())));
    QVERIFY(Contents(path).startsWith("\xC4\xE8\xED\xE0\xEC\xE8\xEA 10\xC3\xC4-34\r\n"
                                      " 6.00000000000000E+0000\r\n"));

    TForm1 other;
    other.show();
    QCOMPARE(ClickAnswering(other.controls().Button6, {ChooseFile(path)}), 0);
    QCOMPARE(InputTexts(other), typed);
    QCOMPARE(other.record().Fs, 40.0);
    QCOMPARE(other.record().R0, 0.0); // results are never read back
    QCOMPARE(other.text("Edit15"), std::string());
}

void TestWindowFiles::replacingAsksFirst() {
    const QString path = dir_.filePath("kept.txt");
    QFile old(path);
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write("an earlier measurement\r\n");
    old.close();

    TForm1 form;
    form.show();
    Measure(form);
    QCOMPARE(ClickAnswering(form.controls().Button7,
                            {ChooseFile(path), PressInBox(QMessageBox::No), CancelDialog()}),
             0);
    QCOMPARE(Contents(path), QByteArray("an earlier measurement\r\n"));

    QCOMPARE(
        ClickAnswering(form.controls().Button7, {ChooseFile(path), PressInBox(QMessageBox::Yes)}),
        0);
    QCOMPARE(Contents(path),
             QByteArray::fromStdString(vufelor::EncodeParameterFile(form.record())));
}

void TestWindowFiles::cancelChangesNothing() {
    TForm1 form;
    form.show();
    Measure(form);
    const QStringList before = InputTexts(form);
    const double mass = form.record().AddedMass;
    Type(form, "Edit8", "not a number"); // Save would fail on it, had it gone on
    QCOMPARE(ClickAnswering(form.controls().Button7, {CancelDialog()}), 0);
    QCOMPARE(ClickAnswering(form.controls().Button6, {CancelDialog()}), 0);
    QCOMPARE(form.record().AddedMass, mass);
    QCOMPARE(form.text("Edit8"), std::string("not a number"));
    Type(form, "Edit8", "30");
    QCOMPARE(InputTexts(form), before);
}

void TestWindowFiles::failedOpenShowsTheErrorBox() {
    const QString path = dir_.filePath("comma.txt");
    QFile bad(path);
    QVERIFY(bad.open(QIODevice::WriteOnly));
    bad.write("Other\r\n8\r\n8,5\r\n");
    bad.close();

    TForm1 form;
    form.show();
    Measure(form);
    const QStringList before = InputTexts(form);
    const vufelor::SpeakerRecord recorded = form.record();
    QString message;
    QCOMPARE(ClickAnswering(form.controls().Button6,
                            {ChooseFile(path), PressInBox(QMessageBox::Ok, &message)}),
             0);
    QCOMPARE(message, QStringLiteral("Invalid numeric input."));
    QCOMPARE(InputTexts(form), before);
    QCOMPARE(form.record().ModelName, recorded.ModelName);
    QCOMPARE(form.record().Re, recorded.Re);
}

QTEST_MAIN(TestWindowFiles)
#include "tst_window_files.moc"
