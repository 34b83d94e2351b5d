// The measurement window on a machine without a sound card it can measure with: it says so
// once, and nothing that needs a card can be pressed. With a card offered again («Обновить»),
// the buttons come back.
#include "measure_window/measure_window.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QtTest>

using namespace vufelor;

class TestMeasureWindowWithoutCard : public QObject {
    Q_OBJECT

private slots:
    void saysSoAndDisablesTheSteps();
};

void TestMeasureWindowWithoutCard::saysSoAndDisablesTheSteps() {
    measure_window::MeasureWindow window;
    std::vector<std::string> cards;
    window.listDevices = [&] { return cards; };
    auto* refresh = window.findChild<QPushButton*>("refresh");
    QVERIFY(refresh);
    QTest::mouseClick(refresh, Qt::LeftButton);
    const QStringList needACard{"through", "resistorCheck", "measure"};
    for (const QString& name : needACard) {
        QVERIFY2(!window.findChild<QPushButton*>(name)->isEnabled(), qPrintable(name));
    }
    QVERIFY(refresh->isEnabled());
    QVERIFY(!window.findChild<QComboBox*>("device")->isEnabled());
    auto* status = window.findChild<QLabel*>("status");
    QVERIFY2(status->text().startsWith("Не найдено звуковой карты"), qPrintable(status->text()));

    cards = {"card one", "card two"};
    QTest::mouseClick(refresh, Qt::LeftButton);
    for (const QString& name : needACard) {
        QVERIFY2(window.findChild<QPushButton*>(name)->isEnabled(), qPrintable(name));
    }
    QCOMPARE(window.findChild<QComboBox*>("device")->count(), 2);
    QVERIFY(!status->text().contains("Не найдено"));
}

QTEST_MAIN(TestMeasureWindowWithoutCard)
#include "tst_measure_window_without_card.moc"
