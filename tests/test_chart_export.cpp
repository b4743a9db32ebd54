#include "render/chart_export.h"
#include "main_window_fixture.h"
#include "svg_chart_reader.h"

#include <QAction>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QMenu>
#include <QRegularExpression>
#include <QTemporaryDir>

using namespace tq;

namespace {

QByteArray ReadAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void VerifyScreenLook(MainWindowFixture& f)
{
    QVERIFY(f.window->chart()->leftArrow()->isVisibleTo(f.window.get()));
    QVERIFY(f.window->chart()->rightArrow()->isVisibleTo(f.window.get()));
    QCOMPARE(f.window->chart()->frameShape(), QFrame::WinPanel);
}

SvgChart ExportSvg(MainWindowFixture& f)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("chart.svg");
    const auto error = ExportChart(*f.window->chart(), path);
    if (error)
        qWarning() << *error;
    return ReadSvgChart(ReadAll(path));
}

// Every line and dot on the chart surface, in chart units and in the order drawn, is found in the
// same order among the SVG's lines and circles (which also hold the drawings of the controls).
void VerifySurfaceInSvg(MainWindow& window, const SvgChart& svg)
{
    qsizetype line = 0, circle = 0;
    for (const Primitive& p : window.surface().primitives()) {
        // A line of no length is painted as the round end of its pen.
        if (p.kind == Primitive::Kind::Line && (p.x1 != p.x2 || p.y1 != p.y2)) {
            const QLineF expected(p.x1, p.y1, p.x2, p.y2);
            while (line < svg.lines.size() && !SameLine(svg.lines[line], expected))
                ++line;
            QVERIFY2(line < svg.lines.size(), qPrintable(QString("line %1,%2 %3,%4").arg(p.x1).arg(p.y1).arg(p.x2).arg(p.y2)));
            ++line;
        } else {
            while (circle < svg.circles.size() && !SamePlace(svg.circles[circle], QPointF(p.x1, p.y1)))
                ++circle;
            QVERIFY2(circle < svg.circles.size(), qPrintable(QString("dot %1,%2").arg(p.x1).arg(p.y1)));
            ++circle;
        }
    }
}

} // namespace

class ChartExportTest : public QObject {
    Q_OBJECT
private slots:
    void formatFromExtension_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("format"); // -1: none
        QTest::newRow("png") << "/tmp/a.png" << int(ExportFormat::Png);
        QTest::newRow("upper case") << "A.SVG" << int(ExportFormat::Svg);
        QTest::newRow("pdf with dots in the name") << "bore.hole.7.pdf" << int(ExportFormat::Pdf);
        QTest::newRow("text") << "chart.txt" << -1;
        QTest::newRow("no extension") << "chart" << -1;
        QTest::newRow("extension of a folder only") << "charts.png/chart" << -1;
    }
    void formatFromExtension()
    {
        QFETCH(QString, path);
        QFETCH(int, format);
        const auto found = ExportFormatFor(path);
        QCOMPARE(found ? int(*found) : -1, format);
    }

    // The envelopes of the envelope tests, drawn through the window, sit in the SVG at the chart
    // coordinates the window drew them at.
    void svgEnvelopesAtChartCoordinates_data()
    {
        QTest::addColumn<bool>("mohrCoulomb");
        QTest::addColumn<QStringList>("values");
        QTest::addColumn<int>("shift");
        QTest::addColumn<QList<QLineF>>("lines");
        QTest::newRow("MC to the top edge") << true << QStringList{"100", "4", "0"} << 0
                                            << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 850, -6800}};
        QTest::newRow("MC to the right end") << true << QStringList{"100", "0.5", "0"} << 0
                                             << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -5100}};
        QTest::newRow("MC tensile cutoff") << true << QStringList{"100", "4", "-10"} << 0
                                           << QList<QLineF>{{-340, 0, -340, -2040}, {-340, -2040, 850, -6800}};
        QTest::newRow("MC shifted axis") << true << QStringList{"100", "4", "0"} << 1
                                         << QList<QLineF>{{680, 0, 680, -3400}, {680, -3400, 1360, -6800}};
        QTest::newRow("MC strength above the top") << true << QStringList{"300", "4", "0"} << 0
                                                   << QList<QLineF>{{0, 0, 0, -10200}, {0, -10200, -850, -6800}};
        QTest::newRow("HB no tension") << false << QStringList{"100", "10", "1", "0"} << 0
                                       << QList<QLineF>{{0, -3400, 0, 0}};
        QTest::newRow("HB searched upwards") << false << QStringList{"100", "10", "1", "-15"} << 0
                                             << QList<QLineF>{{-340, 340, -340, 0}};
    }
    void svgEnvelopesAtChartCoordinates()
    {
        QFETCH(bool, mohrCoulomb);
        QFETCH(QStringList, values);
        QFETCH(int, shift);
        QFETCH(QList<QLineF>, lines);
        MainWindowFixture f;
        for (int i = 0; i < shift; ++i)
            f.window->chart()->rightArrow()->click();
        if (mohrCoulomb) {
            f.box(ParameterBox::RockmassStrength)->setText(values[0]);
            f.box(ParameterBox::StrengthFactor)->setText(values[1]);
            f.box(ParameterBox::TensionCutoffMc)->setText(values[2]);
            f.window->plotMohrCoulomb();
        } else {
            f.box(ParameterBox::Ucs)->setText(values[0]);
            f.box(ParameterBox::HoekBrownM)->setText(values[1]);
            f.box(ParameterBox::HoekBrownS)->setText(values[2]);
            f.box(ParameterBox::TensionCutoffHb)->setText(values[3]);
            f.window->plotHoekBrown();
        }
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
        const SvgChart svg = ExportSvg(f);
        QCOMPARE(svg.viewBox, QSizeF(f.window->chart()->size()));
        for (const QLineF& line : lines)
            QVERIFY2(ContainsLine(svg, line), qPrintable(QString("%1,%2 %3,%4").arg(line.x1()).arg(line.y1()).arg(line.x2()).arg(line.y2())));
        VerifySurfaceInSvg(*f.window, svg);
        VerifyScreenLook(f);
    }

    void svgHasDotsColoursAndTexts()
    {
        MainWindowFixture f;
        f.sig1Max()->setText("150");
        QVERIFY(f.window->chooseLineColour("Blue"));
        f.box(ParameterBox::RockmassStrength)->setText("100");
        f.box(ParameterBox::StrengthFactor)->setText("4");
        f.window->plotMohrCoulomb();
        f.window->surface().setPenWidth(7);
        f.window->surface().dot(1360, -2720, Rgb{255, 0, 0});
        const SvgChart svg = ExportSvg(f);
        VerifySurfaceInSvg(*f.window, svg);
        QVERIFY(svg.strokes.contains("#0000c0"));
        // The tick labels and the maxima are text, not pictures of text.
        QVERIFY(svg.texts.contains("150"));
        QVERIFY(svg.texts.contains("100"));
        for (const std::string& label : f.window->axisLabels().sig1)
            QVERIFY2(svg.texts.contains(QString::fromStdString(label)), label.c_str());
        for (const std::string& label : f.window->axisLabels().sig3)
            QVERIFY2(svg.texts.contains(QString::fromStdString(label)), label.c_str());
    }

    void pngAtItsResolution_data()
    {
        QTest::addColumn<int>("dpi");
        QTest::newRow("screen") << 96;
        QTest::newRow("default print quality") << kDefaultPngDpi;
        QTest::newRow("fine") << 600;
    }
    void pngAtItsResolution()
    {
        QFETCH(int, dpi);
        MainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.png");
        QCOMPARE(ExportChart(*f.window->chart(), path, dpi), std::optional<QString>());
        QImage image(path);
        const QSize chart = f.window->chart()->size();
        QCOMPARE(chart, QSize(337, 529));
        QCOMPARE(image.size(), QSize(qRound(chart.width() * dpi / 96.0), qRound(chart.height() * dpi / 96.0)));
        QCOMPARE(qRound(image.dotsPerMeterX() * 0.0254), dpi);
        // The σ1 axis is black where the window draws it, and the paper around it is white.
        const QPointF axis = ChartToDevice(QRectF(QPointF(0, 0), QSizeF(image.size()))).map(QPointF(0, -1000));
        QCOMPARE(image.pixelColor(axis.toPoint()), QColor(Qt::black));
        QCOMPARE(image.pixelColor(image.width() - 2, 2), QColor(Qt::white));
        VerifyScreenLook(f);
    }

    void pdfIsOneVectorPageOfTheChart()
    {
        MainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath("chart.pdf");
        QCOMPARE(ExportChart(*f.window->chart(), path), std::optional<QString>());
        const QByteArray pdf = ReadAll(path);
        QVERIFY(pdf.startsWith("%PDF"));
        QCOMPARE(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 1);
        // The page is the chart's size (337 x 529 screen pixels) in whole points, and its texts
        // are set in an embedded font.
        QVERIFY(QString::fromLatin1(pdf).contains(QRegularExpression(R"(/MediaBox \[0 0 253(\.0+)? 397(\.0+)?\])")));
        QVERIFY(pdf.contains("/FontFile2"));
        VerifyScreenLook(f);
    }

    void failureLeavesNoFile_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("message");
        QTest::newRow("missing folder") << "missing/chart.svg" << "The chart could not be written to %1: ";
        QTest::newRow("missing folder, PDF") << "missing/chart.pdf" << "The chart could not be written to %1: ";
        QTest::newRow("missing folder, PNG") << "missing/chart.png" << "The chart could not be written to %1: ";
        QTest::newRow("unknown extension") << "chart.jpg" << "The file name %1 does not end in .png, .svg or .pdf.";
    }
    void failureLeavesNoFile()
    {
        QFETCH(QString, name);
        QFETCH(QString, message);
        MainWindowFixture f;
        QTemporaryDir dir;
        const QString path = dir.filePath(name);
        const auto error = ExportChart(*f.window->chart(), path);
        QVERIFY(error);
        QVERIFY2(error->startsWith(message.arg(path)), qPrintable(*error));
        QVERIFY(QDir(dir.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
        VerifyScreenLook(f);
    }

    void menuOffersExportAfterPrintToPdf()
    {
        MainWindowFixture f;
        auto* file = f.window->findChild<QMenu*>("mnuFile");
        QVERIFY(file);
        QStringList names;
        for (QAction* action : file->actions())
            names << action->objectName();
        const qsizetype pdf = names.indexOf("mnuPrintToPdf");
        QVERIFY(pdf >= 0);
        QCOMPARE(names.value(pdf + 1), QString("mnuExportChart"));
        QCOMPARE(file->actions()[pdf + 1]->text(), QString::fromUtf8("Export chart…"));
    }

    // The list choices that the command line makes are the clicks' own rule.
    void listChoicesRunTheClickRule()
    {
        MainWindowFixture f;
        QVERIFY(f.window->chooseLineColour("Orange"));
        QCOMPARE(f.window->pen().lineColour, std::string("33023"));
        QCOMPARE(f.list("Combo3")->currentText(), QString("Orange"));
        QVERIFY(f.window->chooseLineWidth("5"));
        QCOMPARE(int(f.window->pen().lineWidth), 5);
        QVERIFY(f.window->choosePointSize("8"));
        QCOMPARE(int(f.window->pen().pointWidth), 17);
        // Only the lists' own entries can be chosen.
        QVERIFY(!f.window->chooseLineColour("orange"));
        QVERIFY(!f.window->chooseLineWidth("9"));
        QVERIFY(!f.window->choosePointSize(""));
        QCOMPARE(f.window->pen().lineColour, std::string("33023"));
        QCOMPARE(int(f.window->pen().lineWidth), 5);
        QCOMPARE(int(f.window->pen().pointWidth), 17);
    }
};

QTEST_MAIN(ChartExportTest)
#include "test_chart_export.moc"
