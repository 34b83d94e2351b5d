// The report layout and the way back: what each control shows, the window's background, the
// caption above the inputs, and that neither way touches a field's text or the record.
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "files/parameter_file.h"
#include "files/parameter_file_commands.h"
#include "files/qt_path.h"
#include "ui/form1.h"
#include "ui/print_layout.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace {

// Shown only in the edit layout.
std::set<const QWidget*> EditOnly(const Ui::TForm1& ui) {
    return {ui.Button1, ui.Button2, ui.Button3, ui.Button5, ui.Bevel1, ui.Bevel2,
            ui.Bevel4,  ui.Label37, ui.Label38, ui.Label5,  ui.Label6, ui.Label9,
            ui.Label12, ui.Label30, ui.Label31, ui.Label14, ui.Label8, ui.Label33,
            ui.Label32, ui.Edit6,   ui.Edit7,   ui.Edit8,   ui.Edit9};
}
// Shown only in the print layout. Every other control is shown in both.
std::set<const QWidget*> PrintOnly(const Ui::TForm1& ui) {
    return {ui.Button4};
}

const QString StartCaption = QStringLiteral("Введите исходные данные:");
const QString ReportCaption = QStringLiteral("Исходные данные");

// Every text that the window shows, but the input heading's.
std::map<QString, QString> Texts(const TForm1& form) {
    // Keyed by object name and kept sorted, so two snapshots compare equal whatever order the
    // children are found in.
    std::map<QString, QString> texts;
    for (const QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        texts[edit->objectName()] = edit->text();
    }
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label != form.controls().Label1) {
            texts[label->objectName()] = label->text();
        }
    }
    return texts;
}

// Every field of a record, to compare.
std::pair<std::string, std::vector<double>> Fields(const vufelor::calc::SpeakerRecord& r) {
    // The numbers are read through the member pointers of RecordNumbers, so the comparison follows
    // that table without a list of its own.
    std::vector<double> numbers;
    for (const vufelor::calc::RecordNumber& number : vufelor::calc::RecordNumbers) {
        numbers.push_back(r.*number.member);
    }
    return {r.ModelName, numbers};
}

// Every field filled, the record as the two steps would leave it.
void Fill(TForm1& form) {
    // Each field gets a text of its own, "1.5", "2.5", "3.5" and so on in the order found, so a
    // text moved to another field is noticed as well as a lost one.
    int n = 0;
    for (QLineEdit* edit : form.findChildren<QLineEdit*>()) {
        edit->setText(QString::number(++n) + ".5");
    }
    // R12 is shown by a label, which the loop over the line edits does not reach, so it is set by
    // its field name.
    form.setText(vufelor::calc::field::R12, "12");
    vufelor::calc::SpeakerRecord& r = form.record();
    r.ModelName = "4ГД-35";
    double value = 0;
    // The values run 1.25, 2.5, 3.75 and on, all exact in binary, so they can be compared with ==.
    // They are set independently of the texts: a layout that read the fields back into the record
    // would change it and fail the test.
    for (const vufelor::calc::RecordNumber& number : vufelor::calc::RecordNumbers) {
        r.*number.member = (value += 1.25);
    }
}

} // namespace

class TestPrintLayout : public QObject {
    Q_OBJECT

private slots:
    void layouts_data();
    void layouts();
    void openInPrintLayout();
};

// The steps are replayed in order on a fresh window. No steps at all checks the starting state by
// the same rules, and the doubled steps check that asking for the layout already shown changes
// nothing. "r" stands only after "p", because its button is hidden in the edit layout.
void TestPrintLayout::layouts_data() {
    QTest::addColumn<QStringList>("steps"); // p: ShowPrintLayout, e: ShowEditLayout, r: "Возврат"
    QTest::addColumn<bool>("report");       // the layout the window ends in
    QTest::addColumn<QString>("caption"); // above the inputs

    QTest::newRow("at start") << QStringList{} << false << StartCaption;
    QTest::newRow("print") << QStringList{"p"} << true << ReportCaption;
    QTest::newRow("print, back") << QStringList{"p", "e"} << false << StartCaption;
    QTest::newRow("print, Возврат") << QStringList{"p", "r"} << false << StartCaption;
    QTest::newRow("second print") << QStringList{"p", "r", "p"} << true << ReportCaption;
    QTest::newRow("second return") << QStringList{"p", "r", "p", "r"} << false << StartCaption;
    QTest::newRow("print twice") << QStringList{"p", "p"} << true << ReportCaption;
    QTest::newRow("back twice") << QStringList{"p", "e", "e"} << false << StartCaption;
}

void TestPrintLayout::layouts() {
    QFETCH(QStringList, steps);
    QFETCH(bool, report);
    QFETCH(QString, caption);
    TForm1 form;
    Fill(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Both snapshots are taken after the window is shown and before the first step, so a
    // difference at the end comes from the layouts alone.
    const auto texts = Texts(form);
    // A copy, not a reference: a reference would follow later changes and the last comparison
    // would always pass.
    const vufelor::calc::SpeakerRecord before = form.record();

    for (const QString& step : steps) {
        if (step == "p") {
            vufelor::ui::ShowPrintLayout(form);
        } else if (step == "e") {
            vufelor::ui::ShowEditLayout(form);
        } else {
            QTest::mouseClick(form.controls().Button4, Qt::LeftButton);
        }
    }

    const auto editOnly = EditOnly(form.controls());
    const auto printOnly = PrintOnly(form.controls());
    // Only the window's own controls are checked, not the parts inside them. In the report Button1
    // is in editOnly and must be hidden, while Button4 and Edit1 are not and must be visible.
    // isVisible() is true only in a shown window, hence the wait for exposure above.
    for (const QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        const bool shown = report ? !editOnly.count(control) : !printOnly.count(control);
        QVERIFY2(control->isVisible() == shown, qPrintable(control->objectName()));
    }
    QCOMPARE(form.controls().Label1->text(), caption);
    // The two captions differ in length, so a width kept from the shorter one would cut off the
    // longer one after the return.
    QVERIFY(form.controls().Label1->width() >= form.controls().Label1->sizeHint().width());

    // The window's colour, and what the screen shows beside the frames and behind a label.
    const QColor background =
        report ? QColor(Qt::white) : QApplication::palette().color(QPalette::Button);
    QCOMPARE(form.palette().color(QPalette::Window), background);
    // The palette may be right while something else is painted, so the rendered pixels are checked
    // too.
    const QImage shown = form.grab().toImage();
    QCOMPARE(shown.pixelColor(3, 3), background);
    const QRect model = form.controls().Label13->geometry();
    // One pixel inside the label's corner: a label that filled its own background with another
    // colour would show here.
    QCOMPARE(shown.pixelColor(model.topLeft() + QPoint(1, 1)), background);

    QVERIFY(Texts(form) == texts);
    QVERIFY(Fields(form.record()) == Fields(before));
}

// Opens a file while four of its fields are hidden, to show that hidden fields are filled as well
// and come back with the new texts.
void TestPrintLayout::openInPrintLayout() {
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    const QString path = dir.filePath("4gd35.txt");
    vufelor::calc::SpeakerRecord saved;
    saved.ModelName = "4ГД-35";
    saved.Re = 6;
    saved.Fs = 40;
    saved.Rmax = 24;
    saved.Diameter = 0.1;
    saved.Z1k = 10;
    saved.F1 = 30;
    saved.F2 = 50;
    saved.AddedMass = 12.5;
    saved.FsLoaded = 20;
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    // The file is made with the program's own encoder, so the test holds no second description of
    // the format.
    const std::string bytes = vufelor::files::EncodeParameterFile(saved);
    QVERIFY(file.write(bytes.data(), qint64(bytes.size())) == qint64(bytes.size()));
    // QFile buffers what is written; closing it puts the bytes on disk before the command reads
    // the file by its path.
    file.close();

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    vufelor::ui::ShowPrintLayout(form);
    // What "Открыть" does, with the file chosen here instead of in the dialog.
    vufelor::files::OpenParameterFile(
        form.record(), form, [&] { return std::optional(vufelor::files::PathFromQt(path)); });

    const Ui::TForm1& ui = form.controls();
    QCOMPARE(ui.Edit11->text(), QStringLiteral("4ГД-35"));
    QCOMPARE(ui.Edit1->text(), QStringLiteral("6"));
    // These edits belong to EditOnly() and show F1, F2, AddedMass and FsLoaded of the saved
    // record.
    const std::pair<QLineEdit*, QString> hidden[] = {
        {ui.Edit6, "30"}, {ui.Edit7, "50"}, {ui.Edit8, "12.5"}, {ui.Edit9, "20"}};
    for (const auto& [edit, text] : hidden) {
        QVERIFY(!edit->isVisible());
        // The fields use the system's decimal separator, so 12.5 may read "12,5"; the comma is
        // turned into a point before comparing.
        QCOMPARE(edit->text().replace(u',', u'.'), text);
    }
    QCOMPARE(form.record().FsLoaded, 20.0);

    // Back to the edit layout: the fields must reappear with the file's values, not with what they
    // held before the report.
    QTest::mouseClick(ui.Button4, Qt::LeftButton);
    for (const auto& [edit, text] : hidden) {
        QVERIFY(edit->isVisible());
        QCOMPARE(edit->text().replace(u',', u'.'), text);
    }
}

QTEST_MAIN(TestPrintLayout)
#include "tst_print_layout.moc"
