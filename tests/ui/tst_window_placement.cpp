// Where the curve window opens: beside the main window, never over it while the screen has room,
// and always on the screen's available area.
#include "ui/window_placement.h"

#include <QtTest>

class TestWindowPlacement : public QObject {
    Q_OBJECT

private slots:
    void besideTheOwner_data();
    void besideTheOwner();
};

void TestWindowPlacement::besideTheOwner_data() {
    QTest::addColumn<QRect>("owner");
    QTest::addColumn<QSize>("wanted");
    QTest::addColumn<QRect>("available");
    QTest::addColumn<QRect>("placed");

    const QRect fullHd(0, 0, 1920, 1040); // less a 40-pixel task bar
    const QSize curves(960, 640);
    // The main window (713 × 479 and its frame) as the program centres it.
    const QRect centred(598, 270, 723, 509);
    QTest::newRow("room on the right")
        << QRect(10, 100, 723, 509) << curves << fullHd << QRect(741, 100, 960, 640);
    QTest::newRow("room on the left only")
        << QRect(1180, 100, 723, 509) << curves << fullHd << QRect(212, 100, 960, 640);
    QTest::newRow("centred: scaled to the wider side")
        << centred << curves << fullHd << QRect(1329, 270, 591, 394);
    QTest::newRow("low on the screen: lifted onto it")
        << QRect(10, 900, 723, 509) << curves << fullHd << QRect(741, 400, 960, 640);
    QTest::newRow("second screen to the right")
        << QRect(1930, 50, 723, 509) << curves << QRect(1920, 0, 1280, 1024)
        << QRect(2661, 50, 539, 359);
    // 1366 × 768: no side holds half the window; it overlaps as little as it can, at the edge.
    QTest::newRow("small screen") << QRect(321, 115, 723, 509) << curves << QRect(0, 0, 1366, 728)
                                  << QRect(406, 88, 960, 640);
    QTest::newRow("larger than the screen: shrunk onto it, beside")
        << QRect(0, 0, 400, 300) << QSize(2000, 1500) << QRect(0, 0, 1024, 768)
        << QRect(408, 0, 616, 462);
}

void TestWindowPlacement::besideTheOwner() {
    QFETCH(QRect, owner);
    QFETCH(QSize, wanted);
    QFETCH(QRect, available);
    QFETCH(QRect, placed);
    const QRect got = vufelor::ui::BesideOwner(owner, wanted, available, 8);
    QCOMPARE(got, placed);
    QVERIFY(available.contains(got));
}

QTEST_APPLESS_MAIN(TestWindowPlacement)
#include "tst_window_placement.moc"
