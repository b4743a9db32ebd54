// Analysis, "Mohr circles (τ–σn)…": the window opens beside the main one and follows it as plots
// are drawn and cleared, hides the circles, shows the instantaneous values under the pointer or at
// a typed normal stress, takes typed maxima and fits them again; View, "Mogi line" on the main chart.

#include "main_window_fixture.h"
#include "ui/common/scaled_form.h"
#include "ui/main_window/window_scale.h"
#include "ui/analysis/shear_chart_view.h"
#include "ui/analysis/shear_window.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QTemporaryDir>

using namespace tq;
using Box = ParameterBox;

namespace {

void PlotMohrCoulomb(MainWindowFixture& f)
{
    MainWindowFixture::retype(f.box(Box::RockmassStrength), "100");
    MainWindowFixture::retype(f.box(Box::StrengthFactor), "4");
    f.window->buttons().plotMohrCoulomb->click();
}

void PlotTests(MainWindowFixture& f)
{
    f.window->document().importPoints("100\t0\ti\r\n140\t10\tb\r\n180\t20\tf\r\n", "lab.txt",
                                      ChartDocument::ImportMode::Replace);
    f.window->buttons().plotPoints->click();
}

ShearWindow* OpenShearWindow(MainWindowFixture& f)
{
    QAction* item = f.window->findChild<QAction*>("mnuShear");
    if (!item || item->text() != QString::fromUtf8("Mohr circles (τ–σn)…"))
        return nullptr;
    item->trigger();
    return f.window->findChild<ShearWindow*>();
}

std::size_t CirclePrimitives(const ShearWindow& window)
{
    std::size_t count = 0;
    for (const Primitive& p : window.chart().surface.primitives())
        count += p.colour == points::kLightRed;
    return count;
}

} // namespace

class ShearWindowTest : public QObject {
    Q_OBJECT
private slots:
    void followsTheChartAsItIsPlottedAndCleared()
    {
        MainWindowFixture f;
        f.window->show();
        ShearWindow* window = OpenShearWindow(f);
        QVERIFY(window && window->isVisible() && !window->isModal());
        QCOMPARE(window->windowTitle(), QString::fromUtf8("Mohr circles (τ–σn)"));
        // Resizable, unlike the other analysis windows.
        QVERIFY(window->minimumSize() != window->maximumSize());
        QVERIFY(window->chart().envelopes.empty());
        QCOMPARE(window->sigmaNMaxBox()->text(), QString("100"));

        PlotMohrCoulomb(f);
        QCOMPARE(window->chart().envelopes.size(), std::size_t(1));
        // Fitted to the line as far as the main chart drew it: sigma_n to 150, tau to 90.
        QCOMPARE(window->sigmaNMaxBox()->text(), QString("150"));
        QCOMPARE(window->tauMaxBox()->text(), QString("90"));
        PlotTests(f);
        QCOMPARE(window->chart().circles.size(), std::size_t(3));
        QVERIFY(CirclePrimitives(*window) > 10);
        QCOMPARE(window->sigmaNMaxBox()->text(), QString("300"));

        window->circlesBox()->click();
        QCOMPARE(CirclePrimitives(*window), std::size_t(0));
        window->circlesBox()->click();
        QVERIFY(CirclePrimitives(*window) > 10);

        f.window->buttons().clearAll->click();
        QVERIFY(window->chart().envelopes.empty());
        QVERIFY(window->chart().circles.empty());
        QCOMPARE(window->sigmaNMaxBox()->text(), QString("100"));
        // An undo brings the plots back here too.
        f.window->project().undo();
        QCOMPARE(window->chart().envelopes.size(), std::size_t(1));
        QCOMPARE(f.window->findChildren<ShearWindow*>().size(), 1);
        // It takes the main window's zoom as the other analysis windows do.
        const QSize size = window->size();
        const QFont font = window->results()->font();
        f.window->windowScale().zoomTo(2);
        QCOMPARE(window->size(), size * 2);
        QCOMPARE(window->results()->font(), ScaledForm::Scaled(font, 2));
    }

    // Typed: the values of every envelope at that sigma_n; under the pointer: at the pointer's.
    void instantaneousValuesTypedAndUnderThePointer()
    {
        MainWindowFixture f;
        f.window->show();
        PlotMohrCoulomb(f);
        ShearWindow* window = OpenShearWindow(f);
        QVERIFY(window);
        QVERIFY(window->results()->isReadOnly());
        QTest::keyClicks(window->normalStressBox(), "50");
        const QString typed = window->results()->toPlainText();
        QVERIFY2(typed.contains(QString::fromUtf8("τ 62.5 MPa, φi 36.87°, ci 25 MPa")), qPrintable(typed));
        QVERIFY(typed.startsWith("σn = 50 MPa\nEnvelope 1: Mohr-Coulomb"));

        QVERIFY(QTest::qWaitForWindowExposed(window));
        ShearChartView* view = window->chartView();
        const QPointF at = view->toWidget(100, 60);
        QMouseEvent move(QEvent::MouseMove, at, view->mapToGlobal(at), Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(view, &move);
        const QString hovered = window->results()->toPlainText();
        QVERIFY2(hovered.startsWith("σn = 100 MPa") && hovered.contains(QString::fromUtf8("τ 100 MPa, φi 36.87°, ci 25 MPa")),
                 qPrintable(hovered));
        // Typing while the pointer is over the chart; once it leaves, the typed value again.
        QTest::keyClicks(window->normalStressBox(), "0");
        emit view->hovered(std::nullopt);
        QVERIFY(window->results()->toPlainText().startsWith("σn = 500 MPa"));
        window->normalStressBox()->setText("-20");
        QCOMPARE(window->results()->toPlainText(), QString::fromUtf8("No envelope reaches σn = -20 MPa"));
    }

    // Each envelope is named by its own plot's legend entry, also after a fit's bands (whose two
    // limits share one entry).
    void valuesNameTheirPlotsAfterBands()
    {
        MainWindowFixture f;
        using Limit = FitBandLine::Limit;
        f.window->document().plotFitBands({{FitCriterion::MohrCoulomb, Limit::ConfidenceLow, "R=90 K=4", {{0, 90}, {20, 170}}},
                                           {FitCriterion::MohrCoulomb, Limit::ConfidenceHigh, "R=110 K=4", {{0, 110}, {20, 190}}}});
        PlotMohrCoulomb(f);
        ShearWindow* window = OpenShearWindow(f);
        QTest::keyClicks(window->normalStressBox(), "50");
        QVERIFY2(window->results()->toPlainText().contains("Envelope 3: Mohr-Coulomb σc 100, q 4"),
                 qPrintable(window->results()->toPlainText()));
    }

    // Typed maxima hold until "Fit scale to data"; a maximum that is no number is named.
    void typedMaximaAndTheFit()
    {
        MainWindowFixture f;
        PlotMohrCoulomb(f);
        ShearWindow* window = OpenShearWindow(f);
        MainWindowFixture::retype(window->sigmaNMaxBox(), "400");
        QCOMPARE(window->chart().scale.sigmaNMax, 400.0);
        PlotTests(f);
        QCOMPARE(window->chart().scale.sigmaNMax, 400.0);
        MainWindowFixture::retype(window->tauMaxBox(), "x");
        QCOMPARE(window->problem()->text(), QString::fromUtf8("σn max and τ max must be numbers above 0"));
        QCOMPARE(window->chart().scale.sigmaNMax, 400.0);
        // Pasted whole, so that no keystroke between gives a maximum of its own.
        for (QLineEdit* box : {window->sigmaNMaxBox(), window->tauMaxBox()}) {
            box->selectAll();
            box->insert("1e-320");
        }
        QCOMPARE(window->problem()->text(), QString::fromUtf8("These maxima lie beyond what the chart can draw"));
        QCOMPARE(window->chart().scale.sigmaNMax, 400.0);
        window->fitButton()->click();
        QCOMPARE(window->problem()->text(), QString());
        QCOMPARE(window->sigmaNMaxBox()->text(), QString("300"));
        QCOMPARE(window->tauMaxBox()->text(), QString("180"));
    }

    // Copy puts the figure on the clipboard as a picture at 300 dpi and as SVG.
    void copiesItsFigure()
    {
        MainWindowFixture f;
        PlotMohrCoulomb(f);
        ShearWindow* window = OpenShearWindow(f);
        window->copyButton()->click();
        const QMimeData* data = QGuiApplication::clipboard()->mimeData();
        QVERIFY(data && data->hasImage());
        QCOMPARE(qvariant_cast<QImage>(data->imageData()).width(), 1750);
        QVERIFY(data->data("image/svg+xml").contains("<svg"));
    }

    // View, "Mogi line": off at the start, on the chart in grey once checked, with the document.
    void mogiLineFromTheViewMenu()
    {
        MainWindowFixture f;
        f.window->show();
        QAction* mogi = f.window->findChild<QAction*>("mnuMogi");
        QVERIFY(mogi && mogi->isCheckable() && !mogi->isChecked());
        // Along the line's middle, from sigma1 = 40 to 160 on the default chart: grey pixels, in its
        // dashes, and nothing else there.
        auto grey = [&] {
            const QImage image = f.window->chart()->grab().toImage();
            int count = 0;
            for (int i = 20; i <= 80; ++i) {
                const QColor pixel = image.pixelColor(f.window->chart()->toWidget({20 * i, -68 * i}));
                count += pixel.red() < 200 && pixel.red() == pixel.green() && pixel.green() == pixel.blue();
            }
            return count > 10;
        };
        QVERIFY(!grey());
        mogi->trigger();
        QVERIFY(f.window->document().mogiLineShown());
        QVERIFY(grey());
        f.window->project().undo();
        QVERIFY(!mogi->isChecked());
    }
};

QTEST_MAIN(ShearWindowTest)
#include "test_shear_window.moc"
