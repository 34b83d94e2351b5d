// The upper "Ok" run again after the lower one: the report and the exports never show a result
// other than the window's. Where the lower step's results no longer follow from the upper one's,
// the window says to run the lower step again and writes nothing.
#include "box_closer.h"
#include "dialog_answers.h"

#include "calc/field_access.h"
#include "calc/field_names.h"
#include "ui/form1.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QtTest>

namespace field = vufelor::calc::field;

namespace {

const QString JsonType = QStringLiteral("JSON (*.json)");
const QString ReportType = QStringLiteral("Отчёт (*.pdf)");

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

// The readings use a point, whatever the system's separator.
void BothSteps(TForm1& form) {
    form.setSeparator(U'.');
    form.show();
    const std::pair<std::string_view, const char*> inputs[] = {
        {field::Re, "6.2"},  {field::Rmax, "48"},      {field::Diameter, "0.13"},
        {field::Z1k, "7.5"}, {field::Fs, "42"},        {field::F1, "30.6"},
        {field::F2, "57.7"}, {field::AddedMass, "10"}, {field::FsLoaded, "33"}};
    form.setText(field::ModelName, "a");
    for (const auto& [name, text] : inputs) {
        form.setText(name, text);
    }
    Click(form.controls().Button1);
    Click(form.controls().Button2);
}

// "Сохранить" with the file type chosen; the texts of the boxes that followed.
QStringList Save(TForm1& form, const QString& path, const QString& type) {
    BoxCloser boxes;
    ClickAnswering(form.controls().Button7, {ChooseFileOfType(path, type)});
    return boxes.texts();
}

// A result of the JSON export as the window's field would show it.
QString AsShown(const QString& path, const char* result, char32_t separator) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        return QStringLiteral("<missing>");
    }
    const QJsonObject driver =
        QJsonDocument::fromJson(file.readAll()).object()["drivers"].toArray().first().toObject();
    vufelor::calc::FieldTable shown(separator);
    vufelor::calc::ShowNumber(shown, "result", driver["results"][result]["value"].toDouble());
    return QString::fromStdString(shown.text("result"));
}

QString Text(const TForm1& form, std::string_view name) {
    return QString::fromStdString(form.text(name));
}

} // namespace

class TestWindowRerun : public QObject {
    Q_OBJECT

private slots:
    void anotherReMakesTheLowerStepRunAgain();
    void anotherZ1kKeepsTheLowerStep();

private:
    QTemporaryDir dir_;
};

void TestWindowRerun::anotherReMakesTheLowerStepRunAgain() {
    TForm1 form;
    BothSteps(form);
    const QString qms = Text(form, field::Qms);
    form.setText(field::Re, "7");
    Click(form.controls().Button1);
    QCOMPARE(Text(form, field::Qms), qms); // the window keeps the Qms of Re = 6.2

    const QString json = dir_.filePath("stale.json");
    QStringList said = Save(form, json, JsonType);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].contains("пересчитайте") && said[0].contains("нижней кнопкой «Ok»"),
             qPrintable(said[0]));
    QVERIFY(!QFile::exists(json));
    const QString pdf = dir_.filePath("stale.pdf");
    said = Save(form, pdf, ReportType);
    QCOMPARE(said.size(), 1);
    QVERIFY2(said[0].startsWith("Отчёт не сохранён: сначала пересчитайте"), qPrintable(said[0]));
    QVERIFY(!QFile::exists(pdf));

    // The lower "Ok" once more: the export holds the Qms of Re = 7 that the window now shows.
    Click(form.controls().Button2);
    QVERIFY(Text(form, field::Qms) != qms);
    QCOMPARE(Save(form, json, JsonType), QStringList());
    QCOMPARE(AsShown(json, "Qms", form.separator()), Text(form, field::Qms));
    QCOMPARE(Save(form, pdf, ReportType), QStringList());
    QVERIFY(QFile::exists(pdf));
}

// Z1k moves only L, which the lower step does not use: its results stay the window's and the
// export holds them beside the new L.
void TestWindowRerun::anotherZ1kKeepsTheLowerStep() {
    TForm1 form;
    BothSteps(form);
    const QString l = Text(form, field::L);
    form.setText(field::Z1k, "9.1");
    Click(form.controls().Button1);
    QVERIFY(Text(form, field::L) != l);

    const QString json = dir_.filePath("z1k.json");
    QCOMPARE(Save(form, json, JsonType), QStringList());
    for (const auto& [result, name] :
         {std::pair{"Qms", field::Qms}, {"Vas", field::Vas}, {"L", field::L}, {"Sd", field::Sd}}) {
        QCOMPARE(AsShown(json, result, form.separator()), Text(form, name));
    }
}

QTEST_MAIN(TestWindowRerun)
#include "tst_window_rerun.moc"
