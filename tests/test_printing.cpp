/*
 * Tests printing of the main window. PrintLook restyles the window for paper while it is alive and
 * restores it when destroyed. The printed tick labels sit where the screen has them. Print to PDF
 * writes one page drawn with vector paths. A failed PDF write reports one message and leaves the
 * window as it was. ChoosePrinter picks the default, the only printer, or asks. With no printer
 * installed, printing says so. Look and Capture take a snapshot of the window's styles and
 * positions to compare before and after, PageContent inflates a PDF's zlib streams, and
 * PrintedPage renders the page through PaintWindowPage.
 */
#include "ui/main_window/print_look.h"
#include "ui/main_window/window_printing.h"
#include "ui/file_windows/points_text_box.h"
#include "main_window_fixture.h"
#include "chart_picture.h"

#include <QFrame>
#include <QLabel>
#include <QPrinterInfo>
#include <QRegularExpression>
#include <QTemporaryDir>

#include <zlib.h>

using namespace tq;

namespace {

// Holds everything a restyle may change; the defaulted == compares every field, so one restored
// value that differs fails the test.
struct Look {
    QMap<QString, QPoint> positions;
    QMap<QString, QString> styles;
    ChartControlPlaces places;
    bool arrowsVisible = false;
    int chartBorder = 0;
    friend bool operator==(const Look&, const Look&) = default;
};

Look Capture(MainWindow& window)
{
    Look look;
    // Only named widgets are recorded, keyed by object name; unnamed ones are skipped.
    for (QWidget* widget : window.findChildren<QWidget*>()) {
        if (widget->objectName().isEmpty())
            continue;
        look.positions[widget->objectName()] = widget->pos();
        look.styles[widget->objectName()] = widget->styleSheet();
    }
    look.places = window.chart()->places();
    look.styles["window"] = window.styleSheet();
    // Both arrows must be visible for this to be true.
    look.arrowsVisible = window.chart()->leftArrow()->isVisibleTo(&window) && window.chart()->rightArrow()->isVisibleTo(&window);
    look.chartBorder = window.chart()->frameWidth();
    return look;
}

// The uncompressed content streams of a PDF written by Qt.
QByteArray PageContent(const QByteArray& pdf)
{
    QByteArray all;
    qsizetype at = 0;
    // Each "stream\n" marker is found, and its 7 bytes are skipped to reach the data.
    while ((at = pdf.indexOf("stream\n", at)) >= 0) {
        at += 7;
        const qsizetype end = pdf.indexOf("endstream", at);
        const QByteArray compressed = pdf.mid(at, end - at);
        // Uses a 4 MiB buffer; uncompress writes the real length back into size, and a stream that
        // is not zlib or is larger than the buffer is skipped.
        QByteArray out(4 << 20, '\0');
        uLongf size = uLongf(out.size());
        if (uncompress(reinterpret_cast<Bytef*>(out.data()), &size, reinterpret_cast<const Bytef*>(compressed.constData()),
                       uLong(compressed.size())) == Z_OK)
            all += out.left(qsizetype(size));
        // 9 is the length of "endstream".
        at = end + 9; // past "endstream"
    }
    return all;
}

// The page as the printer gets it: painted through the printer's own path onto an image of a
// landscape A4 page inside its margins at 300 dpi. Also gives the inside of the chart box on it.
QImage PrintedPage(MainWindow& window, QRect* chartArea)
{
    QImage page(3272, 2244, QImage::Format_RGB32);
    // 300 dots per inch / 0.0254 metres per inch ≈ 11,811 dots per metre.
    constexpr int kDotsPerMetre = 11811; // 300 dpi
    page.setDotsPerMeterX(kDotsPerMetre);
    page.setDotsPerMeterY(kDotsPerMetre);
    page.fill(Qt::white);
    PaintWindowPage(window, page);
    const QSize client = window.centralWidget()->size();
    // The smaller of the two ratios fits the central widget into the page without distortion.
    const double scale = std::min(double(page.width()) / client.width(), double(page.height()) / client.height());
    const ChartView* chart = window.chart();
    // The chart's contents rect is moved by the chart's position to place it in the same frame as
    // the central widget.
    const QRectF inside(chart->geometry().topLeft() + chart->contentsRect().topLeft(), chart->contentsRect().size());
    *chartArea = QRectF(inside.topLeft() * scale, inside.size() * scale).toAlignedRect().adjusted(4, 4, -4, -4);
    return page;
}

} // namespace

class PrintingTest : public QObject {
    Q_OBJECT
private slots:
    void printLookRestyledAndRestored()
    {
        MainWindowFixture f;
        // Two right-arrow clicks shift the axis by 2, matching ScreenPlaces(2) below.
        f.window->chart()->rightArrow()->click();
        f.window->chart()->rightArrow()->click();
        const Look screen = Capture(*f.window);
        const auto boxPixel = [&](QPoint at) { return f.window->pointsBox()->grab().toImage().pixelColor(at); };
        // On screen, the points box background has this colour at two heights.
        QCOMPARE(boxPixel({10, 3}), QColor(255, 224, 192));
        QCOMPARE(boxPixel({10, 20}), QColor(255, 224, 192));
        QVERIFY(f.window->chart()->grab().toImage().pixelColor(0, 0) != QColor(Qt::white));
        {
            // The window is restyled only while this object lives; after the block, Capture must
            // equal the screen snapshot.
            PrintLook look(*f.window);
            QVERIFY(!f.window->chart()->leftArrow()->isVisibleTo(f.window.get()));
            // The chart's border is not painted on paper.
            QCOMPARE(f.window->chart()->grab().toImage().pixelColor(0, 0), QColor(Qt::white));
            QCOMPARE(f.window->paperTargets().topStrip->frameShape(), QFrame::NoFrame);
            // The labels and boxes keep their places beside the ticks.
            QCOMPARE(f.window->chart()->places(), ScreenPlaces(2));
            // The σ1 maximum box stays at the same chart point, both under the print look and
            // after it.
            QCOMPARE(f.sig1Max()->pos(), f.window->chart()->toWidget({960, -6930}));
            // Painted, not assumed: the button's own background is white on paper.
            QCOMPARE(f.window->buttons().plotMohrCoulomb->grab().toImage().pixelColor(10, 10), QColor(Qt::white));
            QCOMPARE(f.window->paperTargets().greyOnPaper.front()->grab().toImage().pixelColor(3, 3), QColor(224, 224, 224));
            QCOMPARE(f.sig3Max()->grab().toImage().pixelColor(3, 3), QColor(Qt::white));
            QCOMPARE(boxPixel({10, 3}), QColor(Qt::white));
            QCOMPARE(boxPixel({10, 20}), QColor(Qt::white));
        }
        QCOMPARE(Capture(*f.window), screen);
        QCOMPARE(f.sig1Max()->pos(), f.window->chart()->toWidget({960, -6930}));
    }

    // On paper each tick label stands beside its tick as on the screen: the ink of the label,
    // measured from its tick in chart units, is where the screen has it, to a pixel of the screen.
    void printedLabelsStandBesideTheirTicks_data()
    {
        QTest::addColumn<int>("shift");
        QTest::newRow("axis at 0") << 0;
        QTest::newRow("axis at 2") << 2;
    }
    void printedLabelsStandBesideTheirTicks()
    {
        QFETCH(int, shift);
        MainWindowFixture f;
        MainWindowFixture::retype(f.sig1Max(), "600");
        for (int i = 0; i < shift; ++i)
            f.window->chart()->rightArrow()->click();
        ChartView* chart = f.window->chart();
        const chart_picture::LabelInk screen =
            chart_picture::ReadLabels(chart->grab().toImage(), chart->contentsRect(), shift);
        QRect chartArea;
        const QImage page = PrintedPage(*f.window, &chartArea);
        const chart_picture::LabelInk paper = chart_picture::ReadLabels(page, chartArea, shift);

        // The tolerance is one and a half screen pixels expressed in chart units.
        constexpr double kOnePixel = chart::kUnitsPerPixel * 1.5;
        auto compare = [&](const std::optional<QRectF>& onScreen, const std::optional<QRectF>& onPaper, const QString& which) {
            QVERIFY2(onScreen && onPaper, qPrintable(which));
            const QString both = QString("%1: screen (%2, %3)-(%4, %5), paper (%6, %7)-(%8, %9)")
                                     .arg(which)
                                     .arg(onScreen->left()).arg(onScreen->top()).arg(onScreen->right()).arg(onScreen->bottom())
                                     .arg(onPaper->left()).arg(onPaper->top()).arg(onPaper->right()).arg(onPaper->bottom());
            QVERIFY2(std::abs(onScreen->left() - onPaper->left()) <= kOnePixel, qPrintable(both));
            QVERIFY2(std::abs(onScreen->right() - onPaper->right()) <= kOnePixel, qPrintable(both));
            QVERIFY2(std::abs(onScreen->top() - onPaper->top()) <= kOnePixel, qPrintable(both));
            QVERIFY2(std::abs(onScreen->bottom() - onPaper->bottom()) <= kOnePixel, qPrintable(both));
        };
        // Every tick's label must be found in both pictures; one missing on either side fails.
        for (qsizetype i = 0; i < screen.sig1.size(); ++i)
            compare(screen.sig1[i], paper.sig1[i], QString("σ1 tick %1").arg(chart_picture::kSig1Ticks[i]));
        for (qsizetype i = 0; i < screen.sig3.size(); ++i)
            compare(screen.sig3[i], paper.sig3[i], QString("σ3 tick %1").arg(chart_picture::kSig3Ticks[i]));
    }

    void printToPdfWritesOneVectorPage()
    {
        MainWindowFixture f;
        f.window->chart()->rightArrow()->click();
        f.window->chart()->rightArrow()->click();
        // A blue line of width 3 is added; 192 / 255 = 0.752941 is the blue component that the PDF
        // stroke colour must show.
        f.window->document().surface().setPenWidth(3);
        f.window->document().surface().line(100, -100, 2345, -4321, Rgb{0, 0, 192});
        const Look screen = Capture(*f.window);
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.pdf");
        QVERIFY(PrintWindowToPdf(*f.window, f.messages, path));
        QVERIFY(f.messages.shown.isEmpty());
        QCOMPARE(Capture(*f.window), screen);

        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray pdf = file.readAll();
        QVERIFY(pdf.startsWith("%PDF"));
        // Counts page objects under all three delimiter forms that may follow "/Type /Page"; there
        // must be exactly one.
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
        const QByteArray content = PageContent(pdf);
        // The chart's lines are path operators in the page, not a picture of them: the blue line is
        // stroked in its own colour.
        QVERIFY(content.contains("0 0 0.752941"));
        // More than 40 line-to operators show the chart was drawn as paths, not embedded as an
        // image.
        QVERIFY(content.count(" l\n") + content.count(" l ") > 40);
    }

    void pdfFailureLeavesNoFileAndRestoresLook()
    {
        MainWindowFixture f;
        const Look screen = Capture(*f.window);
        // A path in a folder that does not exist makes the write fail.
        QVERIFY(!PrintWindowToPdf(*f.window, f.messages, "/nonexistent-folder/chart.pdf"));
        QCOMPARE(f.messages.shown.size(), 1);
        QCOMPARE(f.messages.last().second, QString("Print"));
        QVERIFY(f.messages.last().first.startsWith("The file /nonexistent-folder/chart.pdf could not be written: "));
        QCOMPARE(Capture(*f.window), screen);
    }

    void printerChoice_data()
    {
        QTest::addColumn<QStringList>("available");
        QTest::addColumn<QString>("defaultName");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("printer");
        using Kind = PrinterChoice::Kind;
        // No printers gives NoPrinter, a listed default is used, a single printer with no default
        // is used, and several printers, or a default that is not listed, means asking.
        QTest::newRow("none") << QStringList{} << "" << int(Kind::NoPrinter) << "";
        QTest::newRow("the default") << QStringList{"office", "lab"} << "lab" << int(Kind::Use) << "lab";
        QTest::newRow("the only one, no default") << QStringList{"office"} << "" << int(Kind::Use) << "office";
        QTest::newRow("several, no default") << QStringList{"office", "lab"} << "" << int(Kind::Ask) << "";
        QTest::newRow("a default that is gone") << QStringList{"office", "lab"} << "plotter" << int(Kind::Ask) << "";
    }
    void printerChoice()
    {
        QFETCH(QStringList, available);
        QFETCH(QString, defaultName);
        QFETCH(int, kind);
        QFETCH(QString, printer);
        const PrinterChoice choice = ChoosePrinter(available, defaultName);
        QCOMPARE(int(choice.kind), kind);
        QCOMPARE(choice.printerName, printer);
    }

    void printWithoutPrinterSaysSo()
    {
        // The test needs a machine with no printers, so it is skipped when any printer exists.
        if (!QPrinterInfo::availablePrinterNames().isEmpty())
            QSKIP("a printer is installed on this machine");
        MainWindowFixture f;
        const Look screen = Capture(*f.window);
        PrintWindow(*f.window, f.messages);
        // The single message names the PDF route as the other way to keep a copy.
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{
                                       {QString::fromUtf8("No printer is available. Use File, Print to PDF… to keep a copy of the chart."), "Print"}}));
        QCOMPARE(Capture(*f.window), screen);
    }
};

QTEST_MAIN(PrintingTest)
#include "test_printing.moc"
