// The window as laid out: every control's kind, place, text, hint and font, what is shown at
// start, the window's own properties and the tab order.
#include "ui/fonts.h"
#include "ui/form1.h"

#include <QElapsedTimer>
#include <QFontDatabase>
#include <QFontInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QStyleOptionButton>
#include <QToolTip>
#include <QtTest>

#include <climits>

namespace {

// Selects the branch of the switch in controls(), which casts the widget found to the matching Qt
// class. That switch has no default, so a new kind without a case of its own would leave the
// compared text empty.
enum Kind { Bevel, Label, Edit, Button };
// The two faces a row can ask for. controls() turns Arial into "Arial" and treats any other value
// as "MS Sans Serif", so a third face needs changes in both comparisons there.
enum Face { Arial, Mss };

// Everything expected of one direct child of the form. The rows are filled by position, so the
// order of these fields is part of the table: a field added in the middle shifts every value after
// it.
struct Control {
    // The widget's objectName, by which it is found, and also the name of its test row. Letter
    // case counts: "edit12" to "edit14" begin with a small letter, "Edit15" and those after it
    // with a capital.
    const char* name;
    Kind kind;
    QRect place; // a label placed with no size (0 × 0) takes the size of its text
    // UTF-8, decoded with fromUtf8 before comparing. It has to be empty for a Bevel, since no text
    // is read from a frame.
    const char* text;
    // An empty string means that no hint is expected and that the hint's timing is not checked. It
    // must not be null, because controls() reads its first character.
    const char* hint;
    Face face;
    int pixels;
    bool bold;
    bool italic;
    // Whether the control would be seen once the form is shown. Button4 is the one row with false.
    bool shownAtStart;
};

// The controls in the order of the layout's tables.
const Control Controls[] = {
    {"Bevel3", Bevel, {8, 8, 697, 81}, "", "", Arial, 13, false, false, true},
    {"Bevel2", Bevel, {8, 96, 497, 185}, "", "", Arial, 13, false, false, true},
    {"Bevel1", Bevel, {8, 288, 497, 185}, "", "", Arial, 13, false, false, true},
    {"Bevel4", Bevel, {520, 96, 185, 377}, "", "", Arial, 13, false, false, true},
    {"Bevel5", Bevel, {512, 96, 1, 377}, "", "", Arial, 13, false, false, true},
    {"Label36",
     Label,
     {64, 8, 541, 32},
     "Вычисление параметров Тиля-Смолла.",
     "",
     Arial,
     27,
     true,
     true,
     true},
    {"Label39",
     Label,
     {208, 40, 263, 18},
     "vufelor@example.org",
     "",
     Arial,
     16,
     false,
     false,
     true},
    {"Label40",
     Label,
     {224, 64, 213, 16},
     "Пишите замечания и предложения ",
     "",
     Arial,
     13,
     false,
     false,
     true},
    {"Button6", Button, {72, 48, 75, 25}, "Открыть", "", Arial, 13, true, false, true},
    {"Button7", Button, {528, 48, 81, 25}, "Сохранить", "", Arial, 13, true, false, true},
    {"Label1",
     Label,
     {120, 96, 241, 22},
     "Введите исходные данные:",
     "",
     Arial,
     19,
     false,
     false,
     true},
    {"Label13", Label, {112, 136, 109, 16}, "Модель динамика", "", Arial, 13, false, false, true},
    {"Edit11",
     Edit,
     {240, 128, 105, 24},
     "",
     "Введите модель вашего динамика",
     Arial,
     13,
     false,
     false,
     true},
    {"Label2",
     Label,
     {32, 160, 198, 16},
     "Re (оммическое сопротивление):",
     "",
     Arial,
     13,
     false,
     false,
     true},
    {"Edit1",
     Edit,
     {240, 152, 105, 24},
     "",
     "Сопротивление, измеряемое омметром",
     Arial,
     13,
     false,
     false,
     true},
    {"Label25", Label, {352, 160, 0, 0}, "Ом", "", Arial, 13, false, false, true},
    {"Label4",
     Label,
     {64, 184, 156, 16},
     "Fs (резонансная частота):",
     "",
     Arial,
     13,
     false,
     false,
     true},
    {"Edit2",
     Edit,
     {240, 176, 105, 24},
     "",
     "Частота, на которой сопротивление максимально, ищите в районе 25-70 Гц",
     Arial,
     13,
     false,
     false,
     true},
    {"Label26", Label, {352, 184, 0, 0}, "Гц", "", Arial, 13, false, false, true},
    {"Label3",
     Label,
     {48, 208, 176, 16},
     "Rmax (сопротивление на Fs):",
     "",
     Arial,
     13,
     false,
     false,
     true},
    {"Edit3",
     Edit,
     {240, 200, 105, 24},
     "",
     "Запишите так же сопротивление на резонансной частоте",
     Arial,
     13,
     false,
     false,
     true},
    {"Label27", Label, {352, 208, 0, 0}, "Ом", "", Arial, 13, false, false, true},
    {"Label7", Label, {112, 232, 108, 16}, "Введите диаметр:", "", Arial, 13, false, false, true},
    {"Edit4",
     Edit,
     {240, 224, 105, 24},
     "",
     "Диаметр измеряют как расстояние от середины подвеса до середины с противоположной стороны",
     Arial,
     13,
     false,
     false,
     true},
    {"Label28", Label, {352, 232, 0, 0}, "м", "", Arial, 13, false, false, true},
    {"Label10",
     Label,
     {208, 256, 11, 16},
     "Z:",
     "Сопротивление на частоте 1000 Гц",
     Arial,
     13,
     false,
     false,
     true},
    {"Edit10",
     Edit,
     {240, 248, 105, 24},
     "",
     "Сопротивлениена частоте 1000 Гц",
     Arial,
     13,
     false,
     false,
     true},
    {"Label29", Label, {352, 256, 0, 0}, "Ом", "", Arial, 13, false, false, true},
    {"Button1", Button, {424, 248, 75, 25}, "Ok", "Вперед!", Mss, 13, true, false, true},
    {"Label12",
     Label,
     {16, 296, 413, 16},
     "Измерьте частоты , на которых динамик имеет сопротивление ",
     "Изменяя частоту генератора,, найдите те частоты, на которых ваш динамик имеет указанное "
     "сопротивление",
     Mss,
     13,
     false,
     false,
     true},
    {"Label37",
     Label,
     {432, 296, 33, 16},
     "",
     "Имеются две частоты, выше и ниже резонансной, на которой динамик имеет указанное "
     "сопротивление",
     Arial,
     13,
     false,
     false,
     true},
    {"Label38", Label, {480, 296, 0, 0}, "Ом", "", Arial, 13, false, false, true},
    {"Label5", Label, {104, 344, 0, 0}, "F1", "", Arial, 13, false, false, true},
    {"Edit6", Edit, {128, 336, 121, 24}, "", "", Arial, 13, false, false, true},
    {"Label30", Label, {256, 344, 0, 0}, "Гц", "", Arial, 13, false, false, true},
    {"Label6", Label, {104, 368, 0, 0}, "F2", "", Arial, 13, false, false, true},
    {"Edit7", Edit, {128, 360, 121, 24}, "", "", Arial, 13, false, false, true},
    {"Label31", Label, {256, 368, 0, 0}, "Гц", "", Arial, 13, false, false, true},
    {"Label14",
     Label,
     {32, 392, 428, 16},
     "Измерение эквивалентного объема методом добавочной массы.",
     "",
     Mss,
     13,
     false,
     false,
     true},
    {"Label8", Label, {32, 424, 92, 16}, "Масса грузика:", "", Arial, 13, false, false, true},
    {"Edit8",
     Edit,
     {128, 416, 121, 24},
     "",
     "Используйте грузик 10-40 г, примерно по 10 г на дюйм диаметра, положите его в центре "
     "динамика и измерьте резонансную частоту",
     Arial,
     13,
     false,
     false,
     true},
    {"Label32", Label, {256, 424, 0, 0}, "г", "", Arial, 13, false, false, true},
    {"Label9", Label, {48, 448, 70, 16}, "Чаcтота F`s", "", Arial, 13, false, false, true},
    {"Edit9",
     Edit,
     {128, 440, 121, 24},
     "",
     "Резонансная частота динамика с положенным на него грузиком",
     Arial,
     13,
     false,
     false,
     true},
    {"Label33", Label, {256, 448, 0, 0}, "Гц", "", Arial, 13, false, false, true},
    {"Button2", Button, {424, 440, 75, 25}, "Ok", "Вперед!", Mss, 13, true, false, true},
    {"Label11", Label, {552, 96, 103, 22}, "Результаты", "", Arial, 19, false, false, true},
    {"Label15", Label, {528, 136, 0, 0}, "Qms", "", Mss, 16, false, false, true},
    {"edit12",
     Edit,
     {568, 136, 65, 28},
     "",
     "Механическая добротность",
     Mss,
     16,
     false,
     false,
     true},
    {"Label16", Label, {528, 160, 0, 0}, "Qes", "", Mss, 16, false, false, true},
    {"edit13",
     Edit,
     {568, 160, 65, 28},
     "",
     "Электрическаядобротность",
     Mss,
     16,
     false,
     false,
     true},
    {"Label17", Label, {536, 184, 0, 0}, "Qts", "", Mss, 16, false, false, true},
    {"edit14", Edit, {568, 184, 65, 28}, "", "Полная  добротность", Mss, 16, false, false, true},
    {"Label18", Label, {536, 208, 0, 0}, "Sd", "", Mss, 16, false, false, true},
    {"Edit15", Edit, {568, 208, 65, 28}, "", "Пощадь диффузора", Mss, 16, false, false, true},
    {"Label23", Label, {648, 216, 0, 0}, "кв. м.", "", Mss, 16, false, false, true},
    {"Label19", Label, {552, 232, 0, 0}, "L", "", Mss, 16, false, false, true},
    {"Edit16", Edit, {568, 232, 65, 28}, "", "Индуктивность катушки", Mss, 16, false, false, true},
    {"Label22", Label, {648, 240, 0, 0}, "мГн", "", Mss, 16, false, false, true},
    {"Label20", Label, {528, 256, 0, 0}, "Cms", "", Mss, 16, false, false, true},
    {"Edit17",
     Edit,
     {568, 256, 65, 28},
     "",
     "Относительная жесткость",
     Mss,
     16,
     false,
     false,
     true},
    {"Label21", Label, {536, 280, 0, 0}, "Vas", "", Mss, 16, false, false, true},
    {"Edit18", Edit, {568, 280, 65, 28}, "", "Эквивалентный обьем", Mss, 16, false, false, true},
    {"Label24", Label, {640, 288, 0, 0}, "литров", "", Mss, 16, false, false, true},
    {"Label34", Label, {528, 304, 0, 0}, "Mms", "", Mss, 16, false, false, true},
    {"Edit19",
     Edit,
     {568, 304, 65, 28},
     "",
     "Масса подвижной системы с соколеблющимся воздухом",
     Mss,
     16,
     false,
     false,
     true},
    {"Label35", Label, {528, 328, 0, 0}, "Mmd", "", Mss, 16, false, false, true},
    {"Edit20",
     Edit,
     {568, 328, 65, 28},
     "",
     "Масса подвижной системы",
     Mss,
     16,
     false,
     false,
     true},
    {"Button4", Button, {552, 376, 105, 25}, "Возврат", "", Mss, 16, true, false, false},
    {"Button3", Button, {552, 408, 105, 25}, "На печать", "", Mss, 16, true, false, true},
    {"Button5", Button, {552, 440, 105, 25}, "Выход", "", Arial, 16, true, false, true},
};

// The order in which the Tab key walks the controls, Button4 included.
const char* const TabOrder[] = {
    "Edit1",   "Edit2",  "Edit3",   "Edit4",   "Edit6",   "Edit7",   "Edit8",   "Edit9",  "Edit10",
    "Button1", "Edit11", "Button2", "edit12",  "edit13",  "edit14",  "Edit15",  "Edit16", "Edit17",
    "Edit18",  "Edit19", "Edit20",  "Button3", "Button4", "Button5", "Button6", "Button7"};

// Scans the table for an exact, case-sensitive match. The result points into the constant table,
// so it stays valid for the whole run; null means the name has no row. A widget without a name
// also gives null, as no row has an empty name.
const Control* Find(const QString& name) {
    for (const Control& control : Controls) {
        if (name == QLatin1String(control.name)) {
            return &control;
        }
    }
    return nullptr;
}

// The width that a push button leaves for its caption.
int CaptionRoom(const QPushButton* button) {
    // The button's own initStyleOption is protected, so the option is built by hand. initFrom
    // copies only what all widgets share, such as the rectangle, state and font metrics, and the
    // caption has to be added separately.
    QStyleOptionButton option;
    option.initFrom(button);
    option.text = button->text();
    // The current style is asked for the contents rectangle, because the frame and margins taken
    // from the button's width differ from style to style.
    return button->style()->subElementRect(QStyle::SE_PushButtonContents, &option, button).width();
}

// Notes when the hint window appears and goes, timed from the watch's start.
class HintWatch : public QObject {
public:
    // The filter goes on the whole application because Qt creates the hint window itself, when it
    // first needs it, so there is no object to watch yet. The clock starts before the filter is
    // installed, so no event can meet a clock that is not running.
    HintWatch() {
        clock_.start();
        qApp->installEventFilter(this);
    }
    // Runs before the members are destroyed, so no event reaches a watch that is half gone.
    ~HintWatch() override { qApp->removeEventFilter(this); }

    // Milliseconds since the watch was built; -1 means not seen yet, as 0 would be a possible
    // time. hiddenAt is set only after shownAt, so a hiddenAt of 0 or more means that both are
    // known.
    qint64 shownAt = -1;
    qint64 hiddenAt = -1;
    QString text;

protected:
    // Recognises the hint window by the object name Qt gives it. It returns false on every path,
    // so it only observes and the events go on to their receivers.
    bool eventFilter(QObject* watched, QEvent* event) override {
        if (watched->objectName() != QLatin1String("qtooltip_label")) {
            return false;
        }
        // Only the first Show and the first Hide after it count. With a Show at 510, a Hide at
        // 3015 and another Show at 4000, the watch keeps 510 and 3015. The text is taken here
        // because QToolTip::text() is empty once the hint has gone.
        if (event->type() == QEvent::Show && shownAt < 0) {
            shownAt = clock_.elapsed();
            text = QToolTip::text();
        } else if (event->type() == QEvent::Hide && shownAt >= 0 && hiddenAt < 0) {
            hiddenAt = clock_.elapsed();
        }
        return false;
    }

private:
    QElapsedTimer clock_;
};

} // namespace

// Qt Test runs the private slots and feeds controls() and installedFaces() from the slots of the
// same name ending in _data. The class has no fields, and each slot that needs a window builds a
// new TForm1, so no slot hands a changed form to the next.
class TestWindowLayout : public QObject {
    Q_OBJECT

private slots:
    void window();
    void centredWhenFirstShown();
    void controls_data();
    void controls();
    void noOtherControls();
    void label37CutsLongText();
    void installedFaces_data();
    void installedFaces();
    void tabOrder();
    void tabKeyWalksShownControls();
    void hintAppearsAfterRestAndGoes();
};

// The form is never shown here, so these are the properties it has straight after construction.
void TestWindowLayout::window() {
    TForm1 form;
    QCOMPARE(form.objectName(), QStringLiteral("Form1"));
    QCOMPARE(form.windowTitle(), QStringLiteral("Вуфелор"));
    // Minimum and maximum are the same, so the window cannot be resized. The table's places are
    // absolute pixels within this size: Bevel3 ends at 8 + 697 = 705, which leaves 8 px on the
    // right, as on the left.
    QCOMPARE(form.size(), QSize(713, 479));
    QCOMPARE(form.minimumSize(), QSize(713, 479));
    QCOMPARE(form.maximumSize(), QSize(713, 479));

    const Qt::WindowFlags flags = form.windowFlags();
    QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
    QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));

    QVERIFY(form.autoFillBackground());
    // Compared with the application's palette, not with a fixed colour, so the check holds under
    // any system theme.
    QCOMPARE(form.palette().color(QPalette::Window),
             QApplication::palette().color(QPalette::Button));

    QCOMPARE(form.font().family(), vufelor::ui::InstalledFace(QStringLiteral("Arial")));
    QCOMPARE(form.font().pixelSize(), 13);
    // font().family() gives the name that was asked for, QFontInfo the face that is really used.
    // Checking both shows that Qt made no substitution of its own.
    QCOMPARE(QFontInfo(form.font()).family(), vufelor::ui::InstalledFace(QStringLiteral("Arial")));

    const QPushButton* back = form.controls().Button4;
    QCOMPARE(back->palette().color(QPalette::ButtonText),
             QApplication::palette("QMenu").color(QPalette::Text));
}

void TestWindowLayout::centredWhenFirstShown() {
    TForm1 form;
    form.show();
    // The window system adds the title bar and borders when the window appears, so frameGeometry()
    // is reliable only after this wait.
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    const QRect screen = form.screen()->geometry();
    // One pixel is allowed because an odd remainder cannot be halved. A frame 713 px wide on a
    // 1920 px screen would belong at 603.5: at 603 its centre is 959, the same as the screen's,
    // and at 604 it is 960, and both pass.
    QVERIFY2(qAbs(form.frameGeometry().center().x() - screen.center().x()) <= 1,
             qPrintable(QStringLiteral("window at %1").arg(form.frameGeometry().x())));
    QVERIFY(qAbs(form.frameGeometry().center().y() - screen.center().y()) <= 1);
}

void TestWindowLayout::controls_data() {
    QTest::addColumn<int>("row");
    // Only the index travels through the test data, so Control need not be registered as a Qt meta
    // type. Naming each row after its control makes a failure say which one is wrong.
    for (int row = 0; row < int(std::size(Controls)); ++row) {
        QTest::newRow(Controls[row].name) << row;
    }
}

void TestWindowLayout::controls() {
    QFETCH(int, row);
    const Control& want = Controls[row];
    TForm1 form;
    // Only direct children are accepted, because pos() is relative to the parent and the table's
    // places are relative to the form.
    auto* control = form.findChild<QWidget*>(want.name, Qt::FindDirectChildrenOnly);
    QVERIFY(control);

    QString text;
    switch (want.kind) {
    case Bevel: {
        auto* frame = qobject_cast<QFrame*>(control);
        // The cast alone is not enough: QLabel derives from QFrame, so a label would pass it. The
        // class name must be exactly QFrame.
        QVERIFY(frame && QLatin1String(control->metaObject()->className()) == "QFrame");
        // A width of 1 marks the dividing line, Bevel5; the other bevels are sunken panels.
        if (want.place.width() == 1) {
            QCOMPARE(frame->frameShape(), QFrame::VLine);
        } else {
            QCOMPARE(frame->frameShape(), QFrame::Panel);
            QCOMPARE(frame->frameShadow(), QFrame::Sunken);
        }
        break;
    }
    case Label: {
        auto* label = qobject_cast<QLabel*>(control);
        QVERIFY(label);
        text = label->text();
        // With Qt's default automatic format, a text that looks like markup would be drawn as rich
        // text.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        break;
    }
    case Edit: {
        auto* edit = qobject_cast<QLineEdit*>(control);
        QVERIFY(edit);
        text = edit->text();
        // This covers the boxes under "Результаты" as well, from edit12 to Edit20: they too accept
        // typing.
        QVERIFY(!edit->isReadOnly());
        // QLineEdit's own default limit is 32767 characters, so this passes only if the form
        // raises it.
        QCOMPARE(edit->maxLength(), INT_MAX);
        break;
    }
    case Button: {
        auto* button = qobject_cast<QPushButton*>(control);
        QVERIFY(button);
        text = button->text();
        // A button keeps its place's size whatever its caption, so a wider face would cut the text
        // without changing any size checked below.
        QVERIFY2(button->fontMetrics().horizontalAdvance(text) <= CaptionRoom(button),
                 "the caption does not fit the button");
        break;
    }
    }
    QCOMPARE(text, QString::fromUtf8(want.text));

    QCOMPARE(control->pos(), want.place.topLeft());
    // isNull() is true only when both width and height are 0, as for Label25. Such a label must
    // have exactly the size its text needs.
    if (want.kind == Label && want.place.size().isNull()) {
        QCOMPARE(control->size(), control->sizeHint());
    } else if (want.kind == Label && want.name != QLatin1String("Label37")) {
        // Liberation Sans draws a few captions a pixel or two wider than the layout's sizes;
        // such a label grows so that nothing is cut, and never by more than that. Where Windows
        // lacks Arial (under Wine), its own rasteriser draws the bold captions of Liberation Sans
        // up to 8 px wider; Windows itself has Arial, and the layout's sizes are Arial's.
        const bool windowsDrawsTheTwin =
            QGuiApplication::platformName() == QLatin1String("windows") &&
            vufelor::ui::InstalledFace(QStringLiteral("Arial")) != QLatin1String("Arial");
        // expandedTo takes the larger value in each direction. For Label13, placed at 109 × 16, a
        // text needing 111 × 16 makes 111 × 16 the expected size, and the 2 px of growth is within
        // the limit of 3; a text needing 113 px would fail by 4.
        QCOMPARE(control->size(), want.place.size().expandedTo(control->sizeHint()));
        QVERIFY2(control->width() - want.place.width() <= (windowsDrawsTheTwin ? 8 : 3),
                 qPrintable(QStringLiteral("%1 px wide").arg(control->width())));
    } else {
        // Bevels, edits, buttons and Label37 keep the table's size exactly. Label37 is left out of
        // the growing labels because it cuts its text instead, as label37CutsLongText() shows.
        QCOMPARE(control->size(), want.place.size());
    }

    QCOMPARE(control->toolTip(), QString::fromUtf8(want.hint));
    if (*want.hint) {
        QCOMPARE(control->toolTipDuration(), 2500);
        // The control is passed to the style so that the answer is the delay for this widget, not
        // the style's general one.
        QCOMPARE(control->style()->styleHint(QStyle::SH_ToolTip_WakeUpDelay, nullptr, control),
                 500);
    }

    // Bevels draw no text, so their font is not checked.
    if (want.kind != Bevel) {
        const QFont font = control->font();
        // A control without a face of its own has the window's, Arial.
        const QString face = control->property("fontFace").toString();
        QCOMPARE(face.isEmpty() ? QStringLiteral("Arial") : face,
                 want.face == Arial ? QStringLiteral("Arial") : QStringLiteral("MS Sans Serif"));
        // The font names the installed face itself: a face that the font database does not
        // know costs a search through every installed font each time a size of it is loaded.
        QVERIFY2(QFontDatabase::families().contains(font.family()), qPrintable(font.family()));
        QCOMPARE(font.pixelSize(), want.pixels);
        QCOMPARE(font.bold(), want.bold);
        QCOMPARE(font.italic(), want.italic);
        // Drawn in the named face where it is installed, otherwise in its metric twin.
        QCOMPARE(QFontInfo(font).family(),
                 vufelor::ui::InstalledFace(want.face == Arial ? QStringLiteral("Arial")
                                                               : QStringLiteral("MS Sans Serif")));
    }

    // isVisible() would be false for every control here, as the form is not shown. isVisibleTo()
    // tells whether the control would appear if the form were.
    QCOMPARE(control->isVisibleTo(&form), want.shownAtStart);
}

// The other half of controls(): that test proves that every row has its widget, this one that
// every direct child widget has its row. A control added to the form must therefore be added to
// the table too.
void TestWindowLayout::noOtherControls() {
    TForm1 form;
    for (QWidget* control : form.findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        QVERIFY2(Find(control->objectName()), qPrintable(control->objectName()));
    }
}

void TestWindowLayout::installedFaces_data() {
    QTest::addColumn<QString>("face");
    QTest::addColumn<QString>("installed");
    // Liberation Sans has Arial's metrics and is the closest match for MS Sans Serif.
    QTest::newRow("Arial") << "Arial"
                           << (QFontDatabase::hasFamily("Arial") ? "Arial" : "Liberation Sans");
    QTest::newRow("MS Sans Serif") << "MS Sans Serif"
                                   << "Liberation Sans";
    // Whichever family the database lists first: a face that is installed must come back as it is.
    const QString first = QFontDatabase::families().value(0);
    QTest::newRow("an installed face") << first << first;
    // The lookup ignores letter case, but the name comes back as the caller spelled it. QCOMPARE
    // tells the cases apart, so an answer of "Liberation Sans" would fail.
    QTest::newRow("any letter case") << "liberation sans"
                                     << "liberation sans";
}

void TestWindowLayout::installedFaces() {
    QFETCH(QString, face);
    QFETCH(QString, installed);
    QCOMPARE(vufelor::ui::InstalledFace(face), installed);
}

// Sixteen characters cannot fit in 33 px at this font size. The label must keep the whole string
// in text() and its place's size, so only the drawing is cut.
void TestWindowLayout::label37CutsLongText() {
    TForm1 form;
    form.setText("Label37", "12.3456789012345");
    QCOMPARE(form.controls().Label37->text(), QStringLiteral("12.3456789012345"));
    QCOMPARE(form.controls().Label37->size(), QSize(33, 16));
}

void TestWindowLayout::tabOrder() {
    TForm1 form;
    QStringList chain;
    // The focus chain is a ring through all the window's widgets, labels included, so those that
    // Tab does not stop at are filtered out. The loop tests at its end because it starts on the
    // very widget that ends it. Hidden widgets stay in the chain, which is why Button4 is expected
    // here.
    QWidget* next = form.controls().Edit1;
    do {
        if (next->focusPolicy() & Qt::TabFocus) {
            chain << next->objectName();
        }
        next = next->nextInFocusChain();
    } while (next != form.controls().Edit1);

    QStringList want;
    for (const char* name : TabOrder) {
        want << QLatin1String(name);
    }
    QCOMPARE(chain, want);
}

void TestWindowLayout::tabKeyWalksShownControls() {
    TForm1 form;
    form.show();
    form.activateWindow();
    // Without an active window QApplication::focusWidget() is null, and the loop below
    // dereferences it.
    QVERIFY(QTest::qWaitForWindowActive(&form));
    form.controls().Edit1->setFocus();

    QStringList walked;
    // There are 26 names in TabOrder and 25 of them are shown at start, so 26 steps visit each
    // shown control once and then reach Edit1 again. Each name is noted before the key is pressed,
    // so the first is Edit1 itself.
    for (std::size_t step = 0; step < std::size(TabOrder); ++step) {
        walked << QApplication::focusWidget()->objectName();
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    }
    QStringList want;
    for (const char* name : TabOrder) {
        if (QLatin1String(name) != "Button4") { // hidden at start
            want << QLatin1String(name);
        }
    }
    want << "Edit1"; // and round again
    QCOMPARE(walked, want);
}

void TestWindowLayout::hintAppearsAfterRestAndGoes() {
    TForm1 form;
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    QWidget* edit = form.controls().Edit1;

    // Built just before the mouse moves, so that shownAt measures the rest over the control and
    // not the time taken to open the window.
    HintWatch watch;
    QTest::mouseMove(edit, QPoint(10, 10));
    // Keeps the event loop running until the hint has gone, which also means it was shown. The
    // expected 500 + 2500 = 3000 ms fits well within the 8000.
    QTRY_VERIFY_WITH_TIMEOUT(watch.hiddenAt >= 0, 8000);
    QCOMPARE(watch.text, edit->toolTip());

    // Qt's timers may fire up to 5 % early, and the hint's timer starts a little before its
    // Show event reaches the watch, so the bounds leave 10 %. Without the window's timing a
    // hint would wait 700 ms and stay for more than ten seconds.
    QVERIFY2(watch.shownAt >= 450,
             qPrintable(QStringLiteral("shown after %1 ms").arg(watch.shownAt)));
    const qint64 duration = watch.hiddenAt - watch.shownAt;
    // The lower bound is 2500 less 10 %, as 450 above is 500 less 10 %. The upper one leaves 1500
    // ms for a slow machine. A hint shown at 510 and hidden at 3015 lasted 2505 ms and passes.
    QVERIFY2(duration >= 2250 && duration < 4000,
             qPrintable(QStringLiteral("shown for %1 ms").arg(duration)));
}

// Creates the QApplication before any slot runs; the forms, the font database and HintWatch's
// filter all need it.
QTEST_MAIN(TestWindowLayout)
#include "tst_window_layout.moc"
