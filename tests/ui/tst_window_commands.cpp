// The window's commands through real typing and clicks: both steps with either decimal
// separator, the separator taken from the system, field access, and the two ways out.
#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "measured_driver.h"
#include "ui/decimal_separator.h"
#include "ui/form1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QWindow>
#include <QtTest>

#include <stdexcept>

#ifdef _WIN32
#include <windows.h>
#endif

namespace field = vufelor::calc::field;

namespace {

// A trailing point and a trailing zero among the readings: both are numbers as typed.
const MeasuredDriver Driver = {
    {},
    {{field::Re, "6"}, {field::Rmax, "24.0"}, {field::Diameter, "2"}, {field::Z1k, "10."}},
    {{field::Fs, "40"},
     {field::F1, "30"},
     {field::F2, "50.0"},
     {field::AddedMass, "30"},
     {field::FsLoaded, "20"}}};

// Reads a field by the same name lookup that form.text() gives the commands, so a test need not
// know which widget shows a result.
QString Shown(const TForm1& form, std::string_view name) {
    return QString::fromStdString(form.text(name));
}

} // namespace

class TestWindowCommands : public QObject {
    Q_OBJECT

private slots:
    void bothSteps_data();
    void bothSteps();
    void stepFailures_data();
    void stepFailures();
    void separatorOfLocale_data();
    void separatorOfLocale();
    void separatorFromSystem();
    void separatorFollowsRegionalSettings();
    void fieldAccess();
    void windowCloses_data();
    void windowCloses();
};

// The separator is set by the row and not taken from the machine, so both cases run under any
// system locale.
void TestWindowCommands::bothSteps_data() {
    QTest::addColumn<QChar>("separator");
    QTest::newRow("comma") << QChar(u',');
    QTest::newRow("point") << QChar(u'.');
}

void TestWindowCommands::bothSteps() {
    QFETCH(QChar, separator);
    TForm1 form;
    form.setSeparator(separator.unicode());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Turns the row's separator back into a point, so that both rows share one set of expected
    // texts.
    auto shown = [&](std::string_view name) { return Shown(form, name).replace(separator, u'.'); };

    // Key by key, because real key presses pass through the field's own input handling, which a
    // text set at once does not.
    TypeElectrical(form, Driver, Typing::KeyByKey);
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    // The readings are chosen for round results. Re 6 and Rmax 24 give R0 = 24 / 6 = 4 and R12 = 6
    // * sqrt(4) = 12. Diameter 2 gives Sd = 3.14, with 3.14 taken for pi. Z1k 10 gives sqrt(100 -
    // 36) = 8, and 8 / 6.28 = 1.27388535031847, shown with 15 significant digits.
    QCOMPARE(shown(field::R12), QStringLiteral("12"));
    QCOMPARE(shown(field::Sd), QStringLiteral("3.14"));
    QCOMPARE(shown(field::L), QStringLiteral("1.27388535031847"));
    QCOMPARE(form.record().R0, 4.0);
    QCOMPARE(form.record().Sd, 3.14);

    TypeMechanical(form, Driver, Typing::KeyByKey);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    // With R0 = 4, Fs 40 and F2 - F1 = 20, Qms = 40 * 2 / 20 = 4, Qes = 4 / 3 and Qts = 4 / 4 = 1.
    // The mechanical step therefore relies on the R0 that the electrical step left in the record.
    QCOMPARE(shown(field::Qms), QStringLiteral("4"));
    QCOMPARE(shown(field::Qes), QStringLiteral("1.33333333333333"));
    QCOMPARE(shown(field::Qts), QStringLiteral("1"));
    QCOMPARE(form.controls().edit13->cursorPosition(), 0); // the field shows "1.33…", not "…333"
    // AddedMass 30 lowers the resonance from 40 to 20, so Mms = 30 / ((40 / 20)^2 - 1) = 10.
    QCOMPARE(shown(field::Mms), QStringLiteral("10"));
    // The other results are shown as recorded.
    const auto& record = form.record();
    // The expected text is made with the form's separator, so the field is read through Shown()
    // and not through the lambda that replaces it.
    QCOMPARE(Shown(form, field::Cms),
             QString::fromStdString(vufelor::calc::NumberToText(record.Cms, form.separator())));
    QCOMPARE(Shown(form, field::Vas),
             QString::fromStdString(vufelor::calc::NumberToText(record.Vas, form.separator())));
    QCOMPARE(Shown(form, field::Mmd),
             QString::fromStdString(vufelor::calc::NumberToText(record.Mmd, form.separator())));
    QCOMPARE(form.record().Mms, 10.0);
}

// The first two rows break the electrical step with the wrong separator in Re; the other two let
// it succeed and break the mechanical one with an empty FsLoaded.
void TestWindowCommands::stepFailures_data() {
    QTest::addColumn<QChar>("separator");
    QTest::addColumn<QString>("re");
    QTest::addColumn<QString>("loaded"); // FsLoaded
    QTest::addColumn<QString>("r12");    // shown after the upper "Ok"
    QTest::addColumn<bool>("electricalFails");

    // With a comma, "6.5" is not a number; with a point, "6,5" is not.
    QTest::newRow("comma: Re typed with a point") << QChar(u',') << "6.5"
                                                  << "20"
                                                  << "" << true;
    QTest::newRow("point: Re typed with a comma") << QChar(u'.') << "6,5"
                                                  << "20"
                                                  << "" << true;
    QTest::newRow("comma: FsLoaded empty") << QChar(u',') << "6"
                                           << ""
                                           << "12" << false;
    QTest::newRow("point: FsLoaded empty") << QChar(u'.') << "6"
                                           << ""
                                           << "12" << false;
}

void TestWindowCommands::stepFailures() {
    QFETCH(QChar, separator);
    QFETCH(QString, re);
    QFETCH(QString, loaded);
    QFETCH(QString, r12);
    QFETCH(bool, electricalFails);
    TForm1 form;
    form.setSeparator(separator.unicode());
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    // Typed straight into the widgets: TypeReadings() would replace the point by the window's
    // separator, and "6.5" would become a valid number.
    QTest::keyClicks(form.controls().Edit1, re);
    QTest::keyClicks(form.controls().Edit3, "24");
    QTest::keyClicks(form.controls().Edit4, "2");
    QTest::keyClicks(form.controls().Edit10, "10");
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    // After a failed step R12 stays empty, unlike Sd and L, which show the error word.
    QCOMPARE(Shown(form, field::R12), r12);
    // When the step succeeds, Sd is 3.14 written with the row's separator, "3,14" or "3.14".
    const QString sd = electricalFails ? "ERROR!" : "3" + QString(separator) + "14";
    QCOMPARE(Shown(form, field::Sd), sd);
    if (electricalFails) {
        QCOMPARE(Shown(form, field::L), QStringLiteral("ERROR!"));
    }

    QTest::keyClicks(form.controls().Edit2, "40");
    QTest::keyClicks(form.controls().Edit6, "30");
    QTest::keyClicks(form.controls().Edit7, "50");
    QTest::keyClicks(form.controls().Edit8, "30");
    QTest::keyClicks(form.controls().Edit9, loaded);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
    // The electrical step that failed left R0 at 0, so the mechanical one fails as well.
    for (const std::string_view result :
         {field::Qms, field::Qes, field::Qts, field::Cms, field::Vas, field::Mms, field::Mmd}) {
        // With only FsLoaded missing, Fs, F1 and F2 would still be enough for Qms, yet every
        // result must show the error: the step gives no partial results.
        QCOMPARE(Shown(form, result), QStringLiteral("ERROR!"));
    }
}

void TestWindowCommands::separatorOfLocale_data() {
    QTest::addColumn<QLocale>("locale");
    // A separator is a whole code point, as TForm1 keeps it. The Arabic one, U+066B, takes two
    // bytes in UTF-8 and would not fit a char.
    QTest::addColumn<char32_t>("separator");
    QTest::newRow("Russian") << QLocale(QLocale::Russian, QLocale::Russia) << char32_t(U',');
    QTest::newRow("German") << QLocale(QLocale::German, QLocale::Germany) << char32_t(U',');
    QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << char32_t(U'.');
    QTest::newRow("C") << QLocale::c() << char32_t(U'.');
    QTest::newRow("Arabic (one non-Latin character)")
        << QLocale(QLocale::Arabic, QLocale::Egypt) << char32_t(U'\u066B');
}

void TestWindowCommands::separatorOfLocale() {
    QFETCH(QLocale, locale);
    QFETCH(char32_t, separator);
    QCOMPARE(vufelor::ui::SeparatorOf(locale), separator);
}

void TestWindowCommands::separatorFromSystem() {
    const char32_t system = vufelor::ui::SeparatorOf(QLocale::system());
    // The comma is demanded only when LC_ALL names the Russian locale; in other runs the system's
    // separator serves just as the value to compare with.
    if (qgetenv("LC_ALL").startsWith("ru_RU")) {
        QCOMPARE(system, char32_t(U','));
    }

    TForm1 form;
    QCOMPARE(form.separator(), system);

    // A mark no usual locale has, so the last comparison can pass only if the event made the form
    // read the system's separator again.
    form.setSeparator(U'#');
    QEvent changed(QEvent::LocaleChange);
    // sendEvent() delivers before it returns, so the result can be checked at once without running
    // the event loop.
    QApplication::sendEvent(&form, &changed);
    QCOMPARE(form.separator(), system);
}

// The user changes the decimal symbol in Windows' regional settings while the window is open;
// Windows announces it, and the next number typed takes the new separator.
void TestWindowCommands::separatorFollowsRegionalSettings() {
#ifdef _WIN32
    wchar_t original[16] = {};
    // The count returned includes the closing zero, and 0 means failure, so more than 1 means that
    // at least one character was read.
    QVERIFY(GetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, original, 16) > 1);
    // The symbol is a setting of the whole user account, and a failing QVERIFY returns early; the
    // destructor puts it back on every return. It points into original, which is declared first
    // and so outlives it.
    struct Restore {
        const wchar_t* symbol;
        ~Restore() { SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol); }
    } restore{original};

    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // The original symbol comes last, so the loop also checks the way back. The cast adds const,
    // without which the list would have no single element type.
    for (const wchar_t* symbol : {L",", L".", static_cast<const wchar_t*>(original)}) {
        QVERIFY(SetLocaleInfoW(LOCALE_USER_DEFAULT, LOCALE_SDECIMAL, symbol));
        DWORD_PTR answer = 0;
        // Changing the value does not notify open windows by itself, so the test broadcasts the
        // message with "intl". The time limit keeps a window that does not answer from blocking
        // the test for good.
        SendMessageTimeoutW(HWND_BROADCAST, WM_SETTINGCHANGE, 0, reinterpret_cast<LPARAM>(L"intl"),
                            SMTO_ABORTIFHUNG, 5000, &answer);
        // The form may learn of the change only when events are processed, so the comparison is
        // repeated while the event loop runs.
        QTRY_COMPARE(form.separator(), char32_t(symbol[0]));
    }
#else
    QSKIP("Windows announces changed regional settings; elsewhere Qt's own event does");
#endif
}

// Reads and writes by name in both directions, with Cyrillic text to check the conversion between
// QString and UTF-8.
void TestWindowCommands::fieldAccess() {
    TForm1 form;
    form.controls().Edit11->setText(QStringLiteral("Динамик 4ГД-35"));
    QCOMPARE(form.text(field::ModelName), std::string("Динамик 4ГД-35"));

    form.setText(field::ModelName, "25ГДН-1-4");
    QCOMPARE(form.controls().Edit11->text(), QStringLiteral("25ГДН-1-4"));
    // The same call must serve a label as well as a line edit: R12 is shown by Label37.
    form.setText(field::R12, "12");
    QCOMPARE(form.controls().Label37->text(), QStringLiteral("12"));

    // Fields have no length limit.
    const std::string longName(40000, 'x');
    // 40000 characters exceed QLineEdit's default limit of 32767, so the name would be cut short
    // if the form kept that default.
    form.setText(field::ModelName, longName);
    QCOMPARE(form.text(field::ModelName), longName);

    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, form.text("NoSuchControl"));
    // Here the name belongs to a real control, but one without a text, so the refusal must come
    // from its kind and not from an unknown name.
    const std::string bevel = form.controls().Bevel1->objectName().toStdString();
    QVERIFY_THROWS_EXCEPTION(std::invalid_argument, form.setText(bevel, "x"));
}

void TestWindowCommands::windowCloses_data() {
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Выход") << false;
    QTest::newRow("close box") << true;
}

void TestWindowCommands::windowCloses() {
    QFETCH(bool, closeBox);
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    // Set up before anything closes, so that the signal cannot be missed.
    QSignalSpy lastClosed(qApp, &QGuiApplication::lastWindowClosed);

    // Queued, so it runs once exec() below has started. A window closed before that would ask a
    // loop to end that is not yet running, and exec() would then wait on.
    QTimer::singleShot(0, &form, [&] {
        if (closeBox) {
            form.windowHandle()->close(); // what the window system sends for the close box
        } else {
            QTest::mouseClick(form.controls().Button5, Qt::LeftButton);
        }
    });
    // If closing the window does not end the loop, this ends it after 5 seconds with code 99, and
    // the test fails on the exit code instead of hanging.
    QTimer watchdog;
    watchdog.setSingleShot(true);
    connect(&watchdog, &QTimer::timeout, [] { QCoreApplication::exit(99); });
    watchdog.start(5000);

    QCOMPARE(QApplication::exec(), 0); // the program's event loop ends
    QVERIFY(!form.isVisible());
    // Exactly one signal: closing must not be announced twice on either way out.
    QCOMPARE(lastClosed.count(), 1);
}

QTEST_MAIN(TestWindowCommands)
#include "tst_window_commands.moc"
