// "Открыть" and "Сохранить" end to end: real clicks, the real file dialogs answered as the user
// answers them, and the files on disk.
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/parameter_file.h"
#include "ui/form1.h"

#include "dialog_answers.h"
#include "measured_driver.h"

#include <QDir>
#include <QFile>
#include <QPushButton>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>

namespace field = vufelor::calc::field;

namespace {

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<unreadable>");
}

const MeasuredDriver Driver = {
    QStringLiteral("Динамик 10ГД-34"),
    {{field::Re, "6"}, {field::Rmax, "24"}, {field::Diameter, "2"}, {field::Z1k, "10"}},
    {{field::Fs, "40"},
     {field::F1, "30"},
     {field::F2, "50"},
     {field::AddedMass, "30"},
     {field::FsLoaded, "20"}}};

// A measured driver typed in and both steps run, on a system that writes decimal commas.
void Measure(TForm1& form) {
    form.setSeparator(U',');
    RunBothSteps(form, Driver);
}

QStringList InputTexts(const TForm1& form) {
    QStringList texts = {QString::fromStdString(form.text(field::ModelName))};
    for (const vufelor::calc::RecordNumber& input : vufelor::calc::FileInputs) {
        texts << QString::fromStdString(form.text(input.field));
    }
    return texts;
}

} // namespace

class TestWindowFiles : public QObject {
    Q_OBJECT

private slots:
    void initTestCase();
    void theFirstDialogStartsInTheDocumentsFolder(); // first: the start folder is the run's
    void saveThenOpen();
    void replacingAsksFirst();
    void cancelChangesNothing();
    void failedOpenShowsTheErrorBox();
    void dialogsStartInTheLastFolderAndSaveProposesTheModelName();

private:
    QTemporaryDir dir_;
};

void TestWindowFiles::saveThenOpen() {
    const QString path = dir_.filePath("driver.txt");
    TForm1 form;
    form.show();
    Measure(form);
    const QStringList typed = InputTexts(form);

    QCOMPARE(ClickAnswering(form.controls().Button7, {ChooseFile(path)}), 0);
    QCOMPARE(Contents(path),
             QByteArray::fromStdString(vufelor::files::EncodeParameterFile(form.record())));
    QVERIFY(Contents(path).startsWith("\xC4\xE8\xED\xE0\xEC\xE8\xEA 10\xC3\xC4-34\r\n"
                                      " 6.00000000000000E+0000\r\n"));

    TForm1 other;
    other.setSeparator(U',');
    other.show();
    QCOMPARE(ClickAnswering(other.controls().Button6, {ChooseFile(path)}), 0);
    QCOMPARE(InputTexts(other), typed);
    QCOMPARE(other.record().Fs, 40.0);
    QCOMPARE(other.record().R0, 0.0); // results are never read back
    QCOMPARE(other.text(field::Sd), std::string());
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
             QByteArray::fromStdString(vufelor::files::EncodeParameterFile(form.record())));
}

void TestWindowFiles::cancelChangesNothing() {
    TForm1 form;
    form.show();
    Measure(form);
    const QStringList before = InputTexts(form);
    const double mass = form.record().AddedMass;
    form.setText(field::AddedMass, "not a number"); // Save would fail on it, had it gone on
    QCOMPARE(ClickAnswering(form.controls().Button7, {CancelDialog()}), 0);
    QCOMPARE(ClickAnswering(form.controls().Button6, {CancelDialog()}), 0);
    QCOMPARE(form.record().AddedMass, mass);
    QCOMPARE(form.text(field::AddedMass), std::string("not a number"));
    form.setText(field::AddedMass, "30");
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
    const vufelor::calc::SpeakerRecord recorded = form.record();
    QString message;
    QCOMPARE(ClickAnswering(form.controls().Button6,
                            {ChooseFile(path), PressInBox(QMessageBox::Ok, &message)}),
             0);
    QCOMPARE(message, QStringLiteral("Invalid numeric input."));
    QCOMPARE(InputTexts(form), before);
    QCOMPARE(form.record().ModelName, recorded.ModelName);
    QCOMPARE(form.record().Re, recorded.Re);
}

namespace {

// Notes where a file dialog starts and the name it proposes, then answers it with `then`.
Answer NoteStart(QString& folder, QString& name, Answer then) {
    return [&folder, &name, then](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* edit = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (edit == nullptr) {
            return false;
        }
        folder = dialog->directory().absolutePath();
        name = edit->text();
        return then(modal);
    };
}

// The documents folder the first dialog must start in: on Windows the shell's own, which no
// environment variable moves; elsewhere the one initTestCase names.
QString DocumentsFolder(const QTemporaryDir& dir) {
#ifdef Q_OS_WIN
    Q_UNUSED(dir);
    return QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
#else
    return QDir(dir.path()).absoluteFilePath("Документы");
#endif
}

} // namespace

// The run's documents folder, named as a Russian system names it, is where the first dialog
// starts: not the working folder, which the Start menu sets to the program's own.
void TestWindowFiles::initTestCase() {
    QDir top(dir_.path());
    QVERIFY(top.mkpath("config") && top.mkpath("Документы") && top.mkpath("working"));
    QFile dirs(top.filePath("config/user-dirs.dirs"));
    QVERIFY(dirs.open(QIODevice::WriteOnly));
    dirs.write("XDG_DOCUMENTS_DIR=\"" + top.absoluteFilePath("Документы").toUtf8() + "\"\n");
    dirs.close();
    qputenv("XDG_CONFIG_HOME", top.absoluteFilePath("config").toUtf8());
    QVERIFY(QDir::setCurrent(top.absoluteFilePath("working")));
}

void TestWindowFiles::theFirstDialogStartsInTheDocumentsFolder() {
    TForm1 form;
    form.show();
    QString folder, name;
    QCOMPARE(ClickAnswering(form.controls().Button6, {NoteStart(folder, name, CancelDialog())}), 0);
    QCOMPARE(folder, DocumentsFolder(dir_));
    QVERIFY(folder != QDir::currentPath());
    QCOMPARE(ClickAnswering(form.controls().Button7, {NoteStart(folder, name, CancelDialog())}), 0);
    QCOMPARE(folder, DocumentsFolder(dir_));
}

// Within one run: both dialogs start where a file was last chosen in either, and Save offers the
// model name, made a file name.
void TestWindowFiles::dialogsStartInTheLastFolderAndSaveProposesTheModelName() {
    QDir top(dir_.path());
    QVERIFY(top.mkpath("first") && top.mkpath("second"));
    const QString first = top.absoluteFilePath("first"), second = top.absoluteFilePath("second");
    TForm1 form;
    form.show();
    Measure(form);
    form.setText(field::ModelName, "Seas W18/8");

    QString folder, name;
    QCOMPARE(ClickAnswering(form.controls().Button7,
                            {NoteStart(folder, name, ChooseFile(first + "/w18.txt"))}),
             0);
    QCOMPARE(name, QStringLiteral("Seas W18_8"));
    QVERIFY(QFile::exists(first + "/w18.txt"));

    QCOMPARE(ClickAnswering(form.controls().Button6, {NoteStart(folder, name, CancelDialog())}), 0);
    QCOMPARE(folder, first);

    QVERIFY(QFile::copy(first + "/w18.txt", second + "/copy.txt"));
    QCOMPARE(ClickAnswering(form.controls().Button6,
                            {NoteStart(folder, name, ChooseFile(second + "/copy.txt"))}),
             0);
    QCOMPARE(ClickAnswering(form.controls().Button7, {NoteStart(folder, name, CancelDialog())}), 0);
    QCOMPARE(folder, second);
    QCOMPARE(name, QStringLiteral("Seas W18_8")); // the name the open filled in

    form.setText(field::ModelName, "");
    QCOMPARE(ClickAnswering(form.controls().Button7, {NoteStart(folder, name, CancelDialog())}), 0);
    QCOMPARE(name, QString()); // nothing to propose
}

QTEST_MAIN(TestWindowFiles)
#include "tst_window_files.moc"
