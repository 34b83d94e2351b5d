// The error box: its title, its period rule and the click wrapper that turns any failure of
// a command into the box.
#include "calc/failure.h"
#include "ui/error_box.h"

#include "box_closer.h"

#include <QMessageBox>
#include <QtTest>

#include <new>

namespace {

// The data rows carry these as int, so the table needs no metatype for the enum. Nothing has no
// case in the switch of commandFailure(), so that command simply returns.
enum Throw { Nothing, FailureMessage, BadAlloc, Integer };

} // namespace

class TestErrorBox : public QObject {
    Q_OBJECT

private slots:
    void period_data();
    void period();
    void commandFailure_data();
    void commandFailure();
};

// The rows together fix the rule by the code of the last character: one above the point gets a
// closing point, the point itself and those below it do not.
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
    // An empty message has no last character to look at and must come back empty, not as a lone
    // point.
    QTest::newRow("empty") << ""
                           << "";
    QTest::newRow("space") << "Stop "
                           << "Stop ";
    QTest::newRow("exclamation mark") << "Stop!"
                                      << "Stop!";
    QTest::newRow("closing parenthesis") << "Stop (now)"
                                         << "Stop (now)";
    // The hyphen is U+002D, the point U+002E and the slash U+002F, so this row and the next hold
    // the boundary from both sides.
    QTest::newRow("hyphen, just below the point") << "Stop -"
                                                  << "Stop -";
    QTest::newRow("slash, just above the point") << "Stop /"
                                                 << "Stop /.";
}

void TestErrorBox::period() {
    QFETCH(QString, message);
    QFETCH(QString, shown);
    QCOMPARE(vufelor::ui::WithClosingPeriod(message), shown);
}

// The message column matters for FailureMessage alone; the other rows leave it empty because their
// throw takes no text.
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

    // Must exist before the command runs: its timer presses OK from inside the box's own event
    // loop. Created later, it would leave the box waiting for a user.
    BoxCloser closer;
    int runs = 0;
    vufelor::ui::RunCommand(&owner, [&] {
        ++runs;
        switch (thrown) {
        case FailureMessage:
            throw vufelor::calc::Failure(message.toStdString());
        case BadAlloc:
            throw std::bad_alloc();
        case Integer:
            // An int has no what() and is not derived from std::exception, so a handler for that
            // class does not catch it.
            throw 42;
        }
    });
    // The command must run exactly once in each row, whether it fails or not.
    QCOMPARE(runs, 1);

    if (shown.isEmpty()) {
        QVERIFY(closer.seen.isEmpty());
        return;
    }
    // QVERIFY leaves the test when it fails, so first() below is not reached with an empty list.
    QVERIFY(!closer.seen.isEmpty());
    const SeenBox& box = closer.seen.first();
    QCOMPARE(box.text, shown);
    // With Qt::AutoText the row with <b> tags could be drawn as bold text, and the user would not
    // see what was typed.
    QCOMPARE(box.format, Qt::PlainText);
    // The program's Russian name, whatever its file is called (here tst_error_box).
    QCOMPARE(box.title, QStringLiteral("Вуфелор"));
    QCOMPARE(box.icon, QMessageBox::Critical);
    QCOMPARE(box.buttons, 1);
    QVERIFY(box.hasOk);
    QVERIFY(box.modal);
    // The box has to be gone by the time RunCommand() returns.
    QCOMPARE(QApplication::activeModalWidget(), nullptr);
}

QTEST_MAIN(TestErrorBox)
#include "tst_error_box.moc"
