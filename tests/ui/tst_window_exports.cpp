// "Сохранить" with a driver-file type chosen in its dialog: the chosen type decides what is
// written and adds its extension, and an export that cannot be whole says why and writes nothing.
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "exchange/exported_driver.h"
#include "exchange/qspeakers_project.h"
#include "exchange/winisd_driver.h"
#include "ui/form1.h"

#include "box_closer.h"

#include <QComboBox>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <string>

namespace {

using Writer = std::function<std::string(const vufelor::ExportedDriver&)>;

// Answers the save dialog as the user does: picks the type in its list with the arrow keys,
// types the name and accepts.
class SaveDialogAnswer : public QObject {
public:
    SaveDialogAnswer(int typeIndex, QString path) : typeIndex_(typeIndex), path_(std::move(path)) {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
            if (dialog == nullptr || answered_)
                return;
            auto* types = dialog->findChild<QComboBox*>("fileTypeCombo");
            auto* name = dialog->findChild<QLineEdit*>("fileNameEdit");
            if (types == nullptr || name == nullptr)
                return;
            answered_ = true;
            types->setFocus();
            for (int i = 0; i < typeIndex_; ++i)
                QTest::keyClick(types, Qt::Key_Down);
            name->setFocus();
            name->setText(path_);
            QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        });
        poll_.start(10);
    }

private:
    int typeIndex_;
    QString path_;
    bool answered_ = false;
    QTimer poll_;
};

QByteArray Contents(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

void TypeInputs(TForm1& form, const char* model) {
    form.setText(vufelor::field::ModelName, model);
    const std::pair<std::string_view, const char*> inputs[] = {
        {vufelor::field::Re, "6.2"},        {vufelor::field::Rmax, "42"},
        {vufelor::field::Diameter, "0.13"}, {vufelor::field::Z1k, "9.1"},
        {vufelor::field::Fs, "48"},         {vufelor::field::F1, "38"},
        {vufelor::field::F2, "61"},         {vufelor::field::AddedMass, "10"},
        {vufelor::field::FsLoaded, "36"}};
    for (const auto& input : inputs)
        form.setText(input.first, input.second);
}

void Click(QPushButton* button) {
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

class TestWindowExports : public QObject {
    Q_OBJECT

private slots:
    void chosenTypeDecidesWhatIsWritten_data() {
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("written");
        QTest::addColumn<Writer>("writer");
        QTest::newRow("QSpeakers adds .qsp") << 2 << "a"
                                             << "a.qsp" << Writer(vufelor::QSpeakersProject);
        QTest::newRow("WinISD adds .wdr") << 3 << "b"
                                          << "b.wdr" << Writer(vufelor::WinIsdDriver);
        QTest::newRow("a name's own extension stays") << 3 << "c.txt"
                                                      << "c.txt" << Writer(vufelor::WinIsdDriver);
    }
    void chosenTypeDecidesWhatIsWritten() {
        QFETCH(int, typeIndex);
        QFETCH(QString, typed);
        QFETCH(QString, written);
        QFETCH(Writer, writer);
        TForm1 form;
        form.show();
        TypeInputs(form, "SB 5\" & <co>");
        Click(form.controls().Button1);
        Click(form.controls().Button2);
        const vufelor::SpeakerRecord before = form.record();

        SaveDialogAnswer answer(typeIndex, dir_.filePath(typed));
        BoxCloser boxes;
        Click(form.controls().Button7);
        QCOMPARE(boxes.texts(), QStringList());

        vufelor::SpeakerRecord expected = before;
        expected.ModelName = "SB 5\" & <co>";
        QCOMPARE(Contents(dir_.filePath(written)),
                 QByteArray::fromStdString(writer(vufelor::DriverFromRecord(expected))));
        QCOMPARE(form.record().ModelName, before.ModelName); // an export records nothing
    }

    // Without both steps, or with a name the format cannot keep, the error box says why.
    void refusedExportWritesNothing_data() {
        QTest::addColumn<int>("stepsRun");
        QTest::addColumn<QString>("model");
        QTest::addColumn<int>("typeIndex");
        QTest::addColumn<QString>("says");
        QTest::newRow("no step") << 0 << "A" << 2 << "верхнюю кнопку «Ok»";
        QTest::newRow("electrical only") << 1 << "A" << 3 << "нижнюю кнопку «Ok»";
        QTest::newRow("Cyrillic for WinISD") << 2 << "Вуфер" << 3 << "латинские буквы";
    }
    void refusedExportWritesNothing() {
        QFETCH(int, stepsRun);
        QFETCH(QString, model);
        QFETCH(int, typeIndex);
        QFETCH(QString, says);
        TForm1 form;
        form.show();
        TypeInputs(form, model.toUtf8().constData());
        if (stepsRun >= 1)
            Click(form.controls().Button1);
        if (stepsRun >= 2)
            Click(form.controls().Button2);

        const QString path =
            dir_.filePath(QStringLiteral("refused%1").arg(QTest::currentDataTag()));
        SaveDialogAnswer answer(typeIndex, path);
        BoxCloser boxes;
        Click(form.controls().Button7);
        QTRY_COMPARE(boxes.texts().size(), 1);
        QVERIFY2(boxes.texts().first().contains(says), qPrintable(boxes.texts().first()));
        QVERIFY(QDir(dir_.path()).entryList({"refused*"}, QDir::Files).isEmpty());
    }

private:
    QTemporaryDir dir_;
};

QTEST_MAIN(TestWindowExports)
#include "tst_window_exports.moc"
