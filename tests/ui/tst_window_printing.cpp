// "На печать" on a real print server and without one. print_server.sh starts the server and
// says through the environment what this run has: VUFELOR_PRINT_SERVER is "pdf" when a PDF
// queue is the default printer and "none" when no server runs at all.
#include "calc/failure.h"
#include "calc/field_names.h"
#include "ui/form1.h"
#include "ui/window_printing.h"

#include "box_closer.h"
#include "measured_driver.h"

#include <QDir>
#include <QMessageBox>
#include <QPrinter>
#include <QPrinterInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QtTest>

// g++ says so with __SANITIZE_ADDRESS__, clang before 16 only through __has_feature, which Qt's
// headers define as 0 for compilers that lack it.
#if defined(__SANITIZE_ADDRESS__)
#define VUFELOR_ASAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VUFELOR_ASAN 1
#endif
#endif

#ifdef VUFELOR_ASAN
// Works around a fault of the sanitizer runtime, not of this program. Printing to PDF loads
// Qt's JPEG plugin and with it libjpeg, whose 8-byte thread-local variable glibc allocates with
// malloc on first use. gcc 12's libsanitizer records that block in DTLS_on_tls_get_addr, and
// when it starts 16 bytes into a page it takes it for one that glibc mapped behind a
// {size, start} header ("glibc >=2.19 suspected") and reads ASan's own chunk header as that
// header. The leak check at exit then scans a range that starts near address 0 and dies:
// "Tracer caught signal 11", "LeakSanitizer has encountered a fatal error". Where the block
// lands depends only on the heap's history, down to which fonts are installed, so the same
// binary crashes on one machine every time and never on another. Not intercepting
// __tls_get_addr costs no leak coverage here: the blocks are the dynamic linker's allocations,
// which the leak check takes as reachable and scans (use_ld_allocations). ASAN_OPTIONS given
// at run time still override this.
extern "C" __attribute__((visibility("default"))) const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}
#endif

namespace field = vufelor::calc::field;

namespace {

QString Mode() {
    return qEnvironmentVariable("VUFELOR_PRINT_SERVER");
}

// A window with every input and result filled, so that the page has something to show.
void Fill(TForm1& form) {
    form.setText(field::ModelName, "4ГД-35");
    TypeReadings(form, {{field::Re, "6"},
                        {field::Fs, "40"},
                        {field::Rmax, "24"},
                        {field::Diameter, "0.1"},
                        {field::Z1k, "10"},
                        {field::F1, "30"},
                        {field::F2, "50"},
                        {field::AddedMass, "12.5"},
                        {field::FsLoaded, "20"},
                        {field::R12, "12"},
                        {field::Qms, "4"},
                        {field::Qes, "1.33"},
                        {field::Qts, "1"},
                        {field::Sd, "0.00785"},
                        {field::L, "1.27"},
                        {field::Cms, "0.00158"},
                        {field::Vas, "12.3"},
                        {field::Mms, "10"},
                        {field::Mmd, "9.6"}});
}

// The standard output of a command that must succeed.
QString Output(const QString& program, const QStringList& arguments) {
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit ||
        process.exitCode() != 0) {
        qWarning() << program << arguments << process.readAllStandardError();
        return QStringLiteral("<failed>");
    }
    return QString::fromLocal8Bit(process.readAllStandardOutput());
}

bool Differs(QRgb a, QRgb b, int tolerance) {
    return qAbs(qRed(a) - qRed(b)) > tolerance || qAbs(qGreen(a) - qGreen(b)) > tolerance ||
           qAbs(qBlue(a) - qBlue(b)) > tolerance;
}

// How many pixels of the window's image differ on the page where it is placed at corner.
qsizetype Mismatches(const QImage& page, const QImage& window, QPoint corner) {
    qsizetype count = 0;
    for (int y = 0; y < window.height(); ++y) {
        for (int x = 0; x < window.width(); ++x) {
            const QPoint at = corner + QPoint(x, y);
            if (!page.rect().contains(at) || Differs(page.pixel(at), window.pixel(x, y), 64)) {
                ++count;
            }
        }
    }
    return count;
}

} // namespace

class TestWindowPrinting : public QObject {
    Q_OBJECT

private slots:
    void noDefaultPrinter();
    void printerCannotStart();
    void printsOnDefaultPrinter();
};

void TestWindowPrinting::noDefaultPrinter() {
    if (Mode() != QLatin1String("none")) {
        QSKIP("needs a run without a print server: print_server.sh none");
    }
    QVERIFY2(QPrinterInfo::defaultPrinter().isNull(), "a default printer was found");
    TForm1 form;
    Fill(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));

    BoxCloser closer;
    QTest::mouseClick(form.controls().Button3, Qt::LeftButton);
    QCOMPARE(closer.texts(),
             QStringList{QStringLiteral("There is no default printer currently selected.")});
    QCOMPARE(closer.seen.last().icon, QMessageBox::Critical);

    // The window stays in the print layout, and "Возврат" brings the edit layout back.
    QVERIFY(form.controls().Button4->isVisible());
    QVERIFY(!form.controls().Button3->isVisible());
    QCOMPARE(form.palette().color(QPalette::Window), QColor(Qt::white));
    QTest::mouseClick(form.controls().Button4, Qt::LeftButton);
    QVERIFY(form.controls().Button3->isVisible());
    QVERIFY(!form.controls().Button4->isVisible());
    QVERIFY(form.controls().Edit6->isVisible());
}

void TestWindowPrinting::printerCannotStart() {
    TForm1 form;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(QDir::temp().filePath("no-such-folder-of-vufelor/page.pdf"));
    try {
        vufelor::ui::PrintWindow(form, printer);
        QFAIL("printing into a missing folder succeeded");
    } catch (const vufelor::calc::Failure& failure) {
        QCOMPARE(failure.what(), "The printer could not start the print job");
    }
    QVERIFY(printer.printerState() != QPrinter::Active); // no job is left open
}

void TestWindowPrinting::printsOnDefaultPrinter() {
    if (Mode() != QLatin1String("pdf")) {
        QSKIP("needs a PDF queue as the default printer: print_server.sh pdf");
    }
    const QString pdfDir = qEnvironmentVariable("VUFELOR_PDF_DIR");
    const QString job = qEnvironmentVariable("VUFELOR_PRINT_JOB");
    const QStringList corner = qEnvironmentVariable("VUFELOR_PRINTABLE_CORNER").split(u',');
    QVERIFY(!pdfDir.isEmpty() && !job.isEmpty() && corner.size() == 2);
    const QPoint printable(corner[0].toInt(), corner[1].toInt());
    QVERIFY(!QPrinterInfo::defaultPrinter().isNull());

    TForm1 form;
    Fill(form);
    form.show();
    QVERIFY(QTest::qWaitForWindowExposed(&form));
    BoxCloser closer;
    QTest::mouseClick(form.controls().Button3, Qt::LeftButton);
    QVERIFY2(closer.texts().isEmpty(), qPrintable(closer.texts().join(u'\n')));
    const QImage window = form.grab().toImage().convertToFormat(QImage::Format_RGB32);
    QCOMPARE(window.size(), QSize(713, 479));
    QCOMPARE(window.pixelColor(3, 3), QColor(Qt::white));

    const QDir pdfs(pdfDir);
    const QStringList pattern{"*job_" + job + "*.pdf"};
    const auto pdfBytes = [&] {
        const QStringList found = pdfs.entryList(pattern, QDir::Files);
        QFile file(found.size() == 1 ? pdfs.filePath(found[0]) : QString());
        return file.open(QIODevice::ReadOnly) ? file.readAll().trimmed() : QByteArray();
    };
#ifdef _WIN32
    // Under Wine the job goes through Wine's spooler to the same queue, but a Windows program
    // cannot start the host's CUPS tools: the queue's PDF of this job is checked by its bytes,
    // one whole page, and the page's pixels only on Linux.
    QTRY_VERIFY_WITH_TIMEOUT(pdfBytes().endsWith("%%EOF"), 60000);
    QCOMPARE(QString::fromLatin1(pdfBytes()).count(QRegularExpression("/Type\\s*/Page\\b")), 1);
    return;
#endif
    // The job is done once the queue is empty and the PDF is there; the file alone may still
    // be written.
    QTRY_VERIFY_WITH_TIMEOUT(Output("lpstat", {"-o"}).isEmpty() &&
                                 pdfs.entryList(pattern, QDir::Files).size() == 1,
                             60000);
    const QString pdf = pdfs.filePath(pdfs.entryList(pattern, QDir::Files).first());
    QVERIFY2(pdfBytes().endsWith("%%EOF"), "the PDF is incomplete");
    // One job only, and it is ours.
    const QStringList jobs =
        Output("lpstat", {"-W", "completed", "-o"}).split(u'\n', Qt::SkipEmptyParts);
    QCOMPARE(jobs.size(), 1);
    QVERIFY2(jobs[0].startsWith("VufelorPDF-" + job + " "), qPrintable(jobs[0]));

    // The page as the screen would show it: 96 pixels to the inch.
    QTemporaryDir raster;
    QVERIFY(raster.isValid());
    QCOMPARE(Output("pdftoppm", {"-r", "96", "-png", pdf, raster.filePath("page")}), QString());
    const QStringList pages = QDir(raster.path()).entryList({"page*.png"}, QDir::Files);
    QCOMPARE(pages.size(), 1);
    const QImage page = QImage(raster.filePath(pages[0])).convertToFormat(QImage::Format_RGB32);
    // A4: 210 × 297 mm.
    QVERIFY2(qAbs(page.width() - 794) <= 1 && qAbs(page.height() - 1123) <= 1,
             qPrintable(QStringLiteral("page %1 × %2").arg(page.width()).arg(page.height())));

    // The image stands where it fits best, at the printable corner, at its size on the screen.
    QPoint best;
    qsizetype fewest = window.width() * window.height();
    for (int dy = -3; dy <= 3; ++dy) {
        for (int dx = -3; dx <= 3; ++dx) {
            const qsizetype count = Mismatches(page, window, printable + QPoint(dx, dy));
            if (count < fewest) {
                fewest = count;
                best = printable + QPoint(dx, dy);
            }
        }
    }
    const QString found = QStringLiteral("best at %1, %2 with %3 differing pixels")
                              .arg(best.x())
                              .arg(best.y())
                              .arg(fewest);
    qInfo().noquote() << found;
    QVERIFY2((best - printable).manhattanLength() <= 1, qPrintable(found));
    // Antialiasing and the PDF's own image compression blur edges a little; a misplaced or
    // wrongly scaled image differs over a large part of it.
    QVERIFY2(fewest <= window.width() * window.height() / 200, qPrintable(found));

    // Nothing else on the page.
    const QRect placed(best, window.size());
    qsizetype stray = 0;
    for (int y = 0; y < page.height(); ++y) {
        for (int x = 0; x < page.width(); ++x) {
            if (!placed.adjusted(-1, -1, 1, 1).contains(x, y) &&
                Differs(page.pixel(x, y), qRgb(255, 255, 255), 16)) {
                ++stray;
            }
        }
    }
    QCOMPARE(stray, 0);
}

QTEST_MAIN(TestWindowPrinting)
#include "tst_window_printing.moc"
