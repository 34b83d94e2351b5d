// The error box: its title and period rules, and the click wrapper that turns any failure of
// a command into the box.
#include "calc/failure.h"
#include "ui/error_box.h"

#include <QAbstractButton>
#include <QMessageBox>
#include <QtTest>

#include <new>

namespace {

// What a modal box showed before it was closed with its OK button.
struct SeenBox {
    bool shown = false;
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    bool hasOk = false;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
};

// A modal box shows only after the command has returned into its own event loop, so a timer
// polls every 10 ms for it, reads it and presses OK.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible())
                return;
            poll_.stop();
            seen.shown = true;
            seen.title = box->windowTitle();
            seen.text = box->text();
            seen.icon = box->icon();
            seen.buttons = box->buttons().size();
            seen.hasOk = box->button(QMessageBox::Ok) != nullptr;
            seen.format = box->textFormat();
            seen.modal = box->isModal();
            if (seen.hasOk)
                QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton);
            else
                box->reject();
        });
        poll_.start(10);
    }
    SeenBox seen;

private:
    QTimer poll_;
};

enum Throw { Nothing, FailureMessage, BadAlloc, Integer };

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void title_data();
    void title();
    void period_data();
    void period();
    void commandFailure_data();
    void commandFailure();
};

void TestErrorBox::title_data() {
    QTest::addColumn<QString>("programFile");
    QTest::addColumn<QString>("title");
    QTest::newRow("plain") << "/usr/bin/vufelor"
                           << "vufelor";
    QTest::newRow("upper case with extension") << "/opt/VUFELOR.EXE"
                                               << "Vufelor";
    QTest::newRow("cut at the first point") << "/x/Vufelor.tar.gz"
                                            << "Vufelor";
    QTest::newRow("point only in the folder") << "/a.b/Prog"
                                              << "Prog";
    QTest::newRow("first character kept as it is") << "/x/vUFELOR"
                                                   << "vufelor";
    QTest::newRow("Cyrillic") << "/x/ВУФЕЛОР.exe"
                              << "Вуфелор";
    QTest::newRow("name starts with a point") << "/x/.vufelor"
                                              << "";
    QTest::newRow("no folder") << "Vufelor2"
                               << "Vufelor2";
}

void TestErrorBox::title() {
    QFETCH(QString, programFile);
    QFETCH(QString, title);
    QCOMPARE(vufelor::ApplicationTitle(programFile), title);
}

void TestErrorBox::period_data() {
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown");
    QTest::newRow("letter") << "File not found"
                            << "File not found.";
    QTest::newRow("digit") << "I/O error 21"
                           << "I/O error 21.";
    QTest::newRow("Cyrillic letter") << "Ошибка"
                                     << "Ошибка.";
    QTest::newRow("conversion failure") << "'x' is not a valid floating point value"
                                        << "'x' is not a valid floating point value.";
    QTest::newRow("quote") << "Cannot open 'a'"
                           << "Cannot open 'a'";
    QTest::newRow("point") << "Disk full."
                           << "Disk full.";
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("space") << "Stop "
                           << "Stop ";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing parenthesis") << "Stop (now)"
                                         << "Stop (now)";
    QTest::newRow("hyphen, just below the point") << "Stop -"
                                                  << "Stop -";
    QTest::newRow("slash, just above the point") << "Stop /"
                                                 << "Stop /.";
}

void TestErrorBox::period() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(vufelor::WithClosingPeriod(message), shown);
}

void TestErrorBox::commandFailure_data() {
    QTest::addColumn<int>("thrown");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shown"); // empty: no box at all
    QTest::newRow("no failure") << int(Nothing) << ""
                                << "";
    QTest::newRow("failure") << int(FailureMessage) << "File not found"
                             << "File not found.";
    QTest::newRow("failure ending in a point") << int(FailureMessage) << "Disk full."
                                               << "Disk full.";
    QTest::newRow("failure that looks like markup")
        << int(FailureMessage) << "'<b>5</b>' is not a valid floating point value"
        << "'<b>5</b>' is not a valid floating point value.";
    QTest::newRow("out of memory") << int(BadAlloc) << ""
                                   << "std::bad_alloc.";
    QTest::newRow("not an exception class") << int(Integer) << ""
                                            << "Unknown error.";
}

void TestErrorBox::commandFailure() {
    QFETCH(int, thrown);
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QWidget owner;
    owner.show();
    QVERIFY(QTest::qWaitForWindowExposed(&owner));

    BoxCloser closer;
    int runs = 0;
    vufelor::RunCommand(&owner, [&] {
        ++runs;
        switch (thrown) {
        case FailureMessage:
            throw vufelor::Failure(message.toStdString());
        case BadAlloc:
            throw std::bad_alloc();
        case Integer:
            throw 42;
        }
    });
    QCOMPARE(runs, 1);

    if (shown.isEmpty()) {
        QTest::qWait(50); // time for a box that should not be there
        QVERIFY(!closer.seen.shown);
        return;
    }
    QVERIFY(closer.seen.shown);
    QCOMPARE(closer.seen.text, shown);
    QCOMPARE(closer.seen.format, Qt::PlainText);
    QCOMPARE(closer.seen.title, QStringLiteral("tst_error_box")); // this program's file name
    QCOMPARE(closer.seen.icon, QMessageBox::Critical);
    QCOMPARE(closer.seen.buttons, 1);
    QVERIFY(closer.seen.hasOk);
    QVERIFY(closer.seen.modal);
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestErrorBox)
#include "tst_error_box.moc"
