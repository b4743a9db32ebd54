/*
 * Tests the document's plotting and clearing commands: Mohr-Coulomb and Hoek-Brown envelopes,
 * points read from a file, and the clear commands. It also tests the check that both chart maxima
 * are numbers above zero before any plot. Helpers fill the parameter boxes through the fixture and
 * dispatch a Command to the matching plot method, so data rows can name a command as an int.
 * Expected geometry is in chart units: y is -6800/σ1max per unit of sigma-1, and x runs 3400/σ3max
 * per unit from the sigma-3 axis, which sits at x 0 at shift 0. Drawn output is read back after
 * the 21-primitive start-up frame.
 */
#include "core/chart/chart.h"
#include "document_fixture.h"

#include <cmath>

using namespace tq;
using Box = ParameterBox;

namespace {
// Ending shared by the division-by-zero and type-mismatch messages of the Mohr-Coulomb commands.
const QString kSmallFactor = ", most probably due to an unacceptable small Strengthening Factor";
const QString kValuesIncorrect = Msg("Values filled in incorrectly, try again", "Error Message");

// Chart y of a sigma-1 value on the default chart (sigma-1 maximum 200), in single precision.
qreal Y(double sig1) { return float(-34.0 * sig1); }

// Fills the two boxes from which the Mohr-Coulomb command derives Saai, cohesion and friction.
void FillMohrCoulomb(DocumentFixture& f, const std::string& strength, const std::string& factor)
{
    f.set(Box::RockmassStrength, strength);
    f.set(Box::StrengthFactor, factor);
}

// Fills the three boxes that the Hoek-Brown command reads.
void FillHoekBrown(DocumentFixture& f, const std::string& ucs, const std::string& m, const std::string& s)
{
    f.set(Box::Ucs, ucs);
    f.set(Box::HoekBrownM, m);
    f.set(Box::HoekBrownS, s);
}

// Lets data rows and clearAllExceptOne name a plot as an int and run it through Run.
enum class Command { PlotMc, PlotHb, PlotPoints };

void Run(ChartDocument& doc, Command command)
{
    switch (command) {
    case Command::PlotMc:
        doc.plotMohrCoulomb();
        break;
    case Command::PlotHb:
        doc.plotHoekBrown();
        break;
    case Command::PlotPoints:
        doc.plotPoints();
        break;
    }
}
} // namespace

class DocumentCommandsTest : public QObject {
    Q_OBJECT
private slots:
    void plotMohrCoulomb_data()
    {
        QTest::addColumn<QString>("strength");
        QTest::addColumn<QString>("factor");
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QStringList>("saaiCohesionFriction");
        QTest::addColumn<QStringList>("messages");
        QTest::addColumn<QList<QLineF>>("lines");
        // The expected boxes agree with Saai = atan(factor), cohesion = strength/(2*sqrt(factor))
        // and friction = asin((factor-1)/(factor+1)); for factor 4 that is 75.9638, 25 and 36.87.
        // The envelope rises from y 0 to strength 100 at y -3400, then climbs 4 per sigma-3 unit
        // to sigma-1 200 at sigma-3 25, which is x 850.
        QTest::newRow("factor 4") << "100" << "4" << "0" << QStringList{"75.9638", "25", "36.87"} << QStringList{}
                                  << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 850, -6800}};
        // With factor 0.5 the envelope reaches sigma-3 100 at sigma-1 150, so it leaves through
        // the right edge at x 3400, y -5100.
        QTest::newRow("factor below one, to the right end")
            << "100" << "0.5" << "0" << QStringList{"26.565", "70.7108", "-19.4713"} << QStringList{}
            << QList<QLineF>{{0, 0, 0, -3400}, {0, -3400, 3400, -5100}};
        // A cutoff of -10 moves the vertical part to x -340, where sigma-1 is 100 + 4*(-10) = 60,
        // or y -2040.
        QTest::newRow("tension cutoff") << "100" << "4" << "-10" << QStringList{"75.9638", "25", "36.87"}
                                        << QStringList{} << QList<QLineF>{{-340, 0, -340, -2040}, {-340, -2040, 850, -6800}};
        // A huge factor still fills Saai and cohesion, but leaves friction empty and draws
        // nothing.
        QTest::newRow("factor 10 million") << "100" << "10000000" << "0" << QStringList{"90", "0.0055", ""}
                                           << QStringList{Msg("Division by zero" + kSmallFactor, "Error Message")}
                                           << QList<QLineF>{};
        // The Saai box warns as it is written, before the command's own message.
        QTest::newRow("factor 0") << "100" << "0" << "0" << QStringList{"0", "", ""}
                                  << QStringList{Msg("Saai cannot be zero, fill in another value", "Mathematical Error"),
                                                 Msg("Division by zero" + kSmallFactor, "Error Message")}
                                  << QList<QLineF>{};
        // A missing factor gives the general message and writes none of the three boxes.
        QTest::newRow("factor missing") << "100" << "" << "0" << QStringList{"", "", ""}
                                        << QStringList{kValuesIncorrect} << QList<QLineF>{};
        // With both boxes empty, the message is a type mismatch instead.
        QTest::newRow("all empty") << "" << "" << "0" << QStringList{"", "", ""}
                                   << QStringList{Msg("Type mismatch" + kSmallFactor, "Error Message")}
                                   << QList<QLineF>{};
    }
    void plotMohrCoulomb()
    {
        QFETCH(QString, strength);
        QFETCH(QString, factor);
        QFETCH(QString, cutoff);
        QFETCH(QStringList, saaiCohesionFriction);
        QFETCH(QStringList, messages);
        QFETCH(QList<QLineF>, lines);
        DocumentFixture f;
        FillMohrCoulomb(f, strength.toStdString(), factor.toStdString());
        f.set(Box::TensionCutoffMc, cutoff.toStdString());
        f.forget();
        f.doc.plotMohrCoulomb();
        QCOMPARE(f.messages(), messages);
        QCOMPARE(f.text(Box::Saai), saaiCohesionFriction[0]);
        QCOMPARE(f.text(Box::Cohesion), saaiCohesionFriction[1]);
        QCOMPARE(f.text(Box::FrictionAngle), saaiCohesionFriction[2]);
        QCOMPARE(f.linesAfterFrame(), lines);
        // Before any colour is chosen envelopes are pure black, one pixel wide.
        for (const Primitive& p : f.drawnAfterFrame()) {
            QCOMPARE(p.colour, colours::kBlack);
            QCOMPARE(p.widthPx, 1);
        }
        // Writing the results into the boxes must not set off the cascade of the strength or factor.
        QCOMPARE(f.text(Box::RockmassStrength), strength);
        QCOMPARE(f.text(Box::StrengthFactor), factor);
    }

    void envelopesFollowTheAxisAndThePen()
    {
        DocumentFixture f;
        FillMohrCoulomb(f, "100", "4");
        FillHoekBrown(f, "100", "10", "1");
        f.doc.moveAxisRight();
        f.doc.setLineColourText("Blue");
        f.doc.chooseLineWidth("5");
        f.doc.plotMohrCoulomb();
        const auto mc = f.drawnAfterFrame();
        QCOMPARE(mc.size(), std::size_t(23 + 2)); // after the axis move
        // The axis move appended 23 primitives, so the envelope starts at index 23. Its foot lies
        // on the moved axis at x 680. Sigma-3 0 to 100 now spans x 680 to 3400, 27.2 per unit, so
        // sigma-3 25 lands at 1360.
        QCOMPARE(QLineF(mc[23].x1, mc[23].y1, mc[23].x2, mc[23].y2), QLineF(680, 0, 680, -3400));
        QCOMPARE(QLineF(mc[24].x1, mc[24].y1, mc[24].x2, mc[24].y2), QLineF(680, -3400, 1360, -6800));
        f.doc.plotHoekBrown();
        const auto all = f.drawnAfterFrame();
        // The Hoek-Brown drawing starts at index 25 and also begins on the moved axis.
        QCOMPARE(all[25].x1, 680.0f);
        for (std::size_t i = 23; i < all.size(); ++i) {
            // The line colour text "Blue" gives Rgb 0, 0, 192, and both it and width 5 apply to
            // every envelope line after the axis primitives.
            QCOMPARE(all[i].colour, (Rgb{0, 0, 192}));
            QCOMPARE(all[i].widthPx, 5);
        }
        QVERIFY(f.messages().isEmpty());
    }

    void plotHoekBrown_data()
    {
        QTest::addColumn<QString>("cutoff");
        QTest::addColumn<QLineF>("cutoffSegment");
        // With UCS 100, m 10 and s 1, the expected points follow sigma1 = sigma3 +
        // sqrt(1000*sigma3 + 10000). At sigma-3 0 that is 100, or y -3400, and the cutoff segment
        // runs from the curve down to sigma-1 0.
        QTest::newRow("no tension") << "0" << QLineF(0, -3400, 0, 0);
        const qreal atMinus5 = Y(std::sqrt(5000.0) - 5); // sigma-1 about 65.71
        QTest::newRow("start at the cutoff") << "-5" << QLineF(-170, atMinus5, -170, 0);
        // The root reaches zero at sigma-3 -10, where sigma-1 is -10, or y +340; a cutoff of -15
        // lies beyond that, so the segment starts at that tensile end instead.
        QTest::newRow("start at the tensile end") << "-15" << QLineF(-340, 340, -340, 0);
    }
    void plotHoekBrown()
    {
        QFETCH(QString, cutoff);
        QFETCH(QLineF, cutoffSegment);
        DocumentFixture f;
        FillHoekBrown(f, "100", "10", "1");
        f.set(Box::TensionCutoffHb, cutoff.toStdString());
        f.doc.plotHoekBrown();
        QVERIFY(f.messages().isEmpty());
        const QList<QLineF> lines = f.linesAfterFrame();
        QVERIFY(lines.size() > 2);
        QCOMPARE(lines.first(), cutoffSegment);
        QCOMPARE(lines[1].p1(), cutoffSegment.p1()); // the curve starts where the cutoff ends
        // It leaves through the top edge at sigma3 = 700 - sqrt(460000) = 21.767.
        QCOMPARE(lines.last().p2().y(), qreal(chart::kSig1AxisTop));
        QVERIFY(std::fabs(lines.last().p2().x() - 34 * (700 - std::sqrt(460000.0))) < 1e-3);
    }

    // With room above, the curve runs on to the right end, at the sigma-3 maximum.
    void hoekBrownRunsToTheSigma3Maximum_data()
    {
        QTest::addColumn<QString>("sig3Max");
        QTest::newRow("100") << "100";
        QTest::newRow("50") << "50";
    }
    void hoekBrownRunsToTheSigma3Maximum()
    {
        QFETCH(QString, sig3Max);
        DocumentFixture f;
        f.doc.setMaximumText(ChartMaximum::Sig1, "1000");
        f.doc.setMaximumText(ChartMaximum::Sig3, sig3Max.toStdString());
        FillHoekBrown(f, "100", "10", "1");
        f.doc.plotHoekBrown();
        QVERIFY(f.messages().isEmpty());
        const QList<QLineF> lines = f.linesAfterFrame();
        QVERIFY(lines.size() > 2);
        const double last = sig3Max.toDouble();
        // With a sigma-1 maximum of 1000 the y scale is 6.8 per unit, and the curve ends at x 3400
        // for either sigma-3 maximum. For 100 the end is at sigma-1 100 + sqrt(110000), about
        // 431.7.
        QCOMPARE(lines.last().p2(), QPointF(3400, float(-6.8 * (last + std::sqrt(1000 * last + 10000)))));
    }

    void plotHoekBrownFailures()
    {
        DocumentFixture f;
        FillHoekBrown(f, "", "10", "1");
        f.forget();
        f.doc.plotHoekBrown();
        // The message comes first, then the boxes empty.
        QCOMPARE(f.events, QStringList({kValuesIncorrect, "m=", "s="}));
        QVERIFY(f.drawnAfterFrame().empty());

        f.forget();
        // In the curve form the other numbers follow, m 0 and s -1 leave -10000 under the root for
        // every sigma-3, so no point exists to draw.
        FillHoekBrown(f, "100", "0", "-1");
        f.doc.plotHoekBrown();
        QCOMPARE(f.messages(), QStringList{Msg("No part of the Hoek-Brown curve lies inside the chart for these values",
                                               "Values filled in incorrectly")});
        QVERIFY(f.drawnAfterFrame().empty());
    }

    void clearMohrCoulombValues()
    {
        DocumentFixture f;
        FillMohrCoulomb(f, "100", "4");
        f.set(Box::TensionCutoffMc, "-10");
        f.doc.plotMohrCoulomb();
        const std::size_t drawn = f.doc.surface().primitives().size();
        f.forget();
        f.doc.clearMohrCoulombValues();
        // Emptying the strength empties the derived boxes on its own; the factor comes last.
        QCOMPARE(f.events, QStringList({"R=", "S=", "C=", "F=", "T_MC=0", "K="}));
        QCOMPARE(f.doc.surface().primitives().size(), drawn); // the chart keeps the envelope

        // Without a strength to empty, the command's own order shows: R, S, T, K, C, F.
        f.set(Box::Saai, "75.9638");
        f.set(Box::Cohesion, "25");
        f.set(Box::FrictionAngle, "36.87");
        f.set(Box::TensionCutoffMc, "-10");
        f.forget();
        f.doc.clearMohrCoulombValues();
        // The strength and factor are already empty, so writing them is no change and records
        // nothing; the cutoff returns to "0".
        QCOMPARE(f.events, QStringList({"S=", "T_MC=0", "C=", "F="}));
        QCOMPARE(f.text(Box::TensionCutoffMc), QString("0"));
    }

    void clearHoekBrownValues()
    {
        DocumentFixture f;
        FillHoekBrown(f, "100", "10", "1");
        f.set(Box::TensionCutoffHb, "-5");
        f.doc.plotHoekBrown();
        const std::size_t drawn = f.doc.surface().primitives().size();
        f.forget();
        f.doc.clearHoekBrownValues();
        // Hoek-Brown clearing empties UCS, m and s and resets its cutoff to "0", in that order.
        QCOMPARE(f.events, QStringList({"U=", "m=", "s=", "T_HB=0"}));
        QCOMPARE(f.doc.surface().primitives().size(), drawn);
    }

    void clearAllLeavesTheAxes()
    {
        DocumentFixture f;
        f.doc.setMaximumText(ChartMaximum::Sig3, "50");
        f.doc.moveAxisRight();
        FillMohrCoulomb(f, "100", "4");
        FillHoekBrown(f, "100", "10", "1");
        f.doc.plotMohrCoulomb();
        f.doc.plotHoekBrown();
        f.doc.surface().dot(100, -100, colours::kBlack);
        const QStringList sig1 = f.sig1Labels(), sig3 = f.sig3Labels();
        f.forget();
        f.doc.clearAll();

        // Reference: an empty chart redrawn at shift 1 on a fresh surface. The document must match
        // it primitive for primitive, so the envelopes, the dot and the strokes of the earlier
        // axis move are all gone.
        ChartSurface empty;
        RedrawEmptyChart(empty, 1);
        QVERIFY(f.doc.surface().primitives() == empty.primitives());
        // No box is written and no label changes, so nothing is recorded.
        QVERIFY(f.events.isEmpty());
        QCOMPARE(f.doc.yAxisShift(), 1);
        QCOMPARE(f.sig1Labels(), sig1);
        QCOMPARE(f.sig3Labels(), sig3);
        QCOMPARE(f.doc.maximumText(ChartMaximum::Sig3), std::string("50"));
        QCOMPARE(f.text(Box::Saai), QString("75.9638")); // the boxes keep their values
    }

    void clearAllExceptOne_data()
    {
        QTest::addColumn<int>("kept");
        QTest::newRow("MC") << int(Command::PlotMc);
        QTest::newRow("HB") << int(Command::PlotHb);
        QTest::newRow("points") << int(Command::PlotPoints);
    }
    void clearAllExceptOne()
    {
        QFETCH(int, kept);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        // Two tab-separated point rows with CRLF line endings.
        const auto points = WritePointsFile(dir, "points.txt", "100\t50\ti\r\n150\t10\tb\r\n");
        auto setUp = [&points](DocumentFixture& f) {
            FillMohrCoulomb(f, "100", "0.5");
            FillHoekBrown(f, "100", "10", "1");
            return f.doc.openFile(points);
        };

        // A second fixture plots only the kept item, giving the drawing the clear command must
        // reproduce.
        DocumentFixture alone;
        QVERIFY(setUp(alone));
        Run(alone.doc, Command(kept));

        DocumentFixture f;
        QVERIFY(setUp(f));
        for (const Command command : {Command::PlotMc, Command::PlotHb, Command::PlotPoints})
            Run(f.doc, command);
        // A stray line that the clear command must also remove.
        f.doc.surface().line(5, 5, 50, 50);
        switch (Command(kept)) {
        case Command::PlotMc:
            f.doc.clearAllExceptMohrCoulomb();
            break;
        case Command::PlotHb:
            f.doc.clearAllExceptHoekBrown();
            break;
        case Command::PlotPoints:
            f.doc.clearAllExceptPoints();
            break;
        }
        QVERIFY(!alone.drawnAfterFrame().empty());
        QVERIFY(f.drawnAfterFrame() == alone.drawnAfterFrame());
        QVERIFY(f.messages().isEmpty());
    }

    void clearAllExceptMohrCoulombWithEmptyBoxes()
    {
        DocumentFixture f;
        f.doc.surface().line(5, 5, 50, 50);
        f.doc.clearAllExceptMohrCoulomb();
        // With empty boxes, the Mohr-Coulomb redraw reports the same type mismatch as plotting
        // does, and only the 21-primitive frame is left, so the stray line is gone.
        QCOMPARE(f.messages(), QStringList{Msg("Type mismatch" + kSmallFactor, "Error Message")});
        QCOMPARE(f.doc.surface().primitives().size(), std::size_t(21));
    }

    void plotsNeedBothMaxima_data()
    {
        QTest::addColumn<int>("command");
        QTest::addColumn<QString>("sig1Max");
        QTest::addColumn<QString>("sig3Max");
        QTest::addColumn<QString>("message");
        const QString sig1 = "The σ1 maximum must be a number above zero";
        const QString sig3 = "The σ3 maximum must be a number above zero";
        QTest::newRow("MC, σ1 not a number") << int(Command::PlotMc) << "abc" << "100" << sig1;
        QTest::newRow("MC, σ3 empty") << int(Command::PlotMc) << "200" << "" << sig3;
        QTest::newRow("HB, σ3 zero") << int(Command::PlotHb) << "200" << "0" << sig3;
        // Trailing text after the number makes σ1 invalid, as a zero or a non-number does in the
        // other rows.
        QTest::newRow("HB, σ1 with trailing text") << int(Command::PlotHb) << "200x" << "100" << sig1;
        QTest::newRow("points, σ1 zero") << int(Command::PlotPoints) << "0" << "100" << sig1;
    }
    void plotsNeedBothMaxima()
    {
        QFETCH(int, command);
        QFETCH(QString, sig1Max);
        QFETCH(QString, sig3Max);
        QFETCH(QString, message);
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        DocumentFixture f;
        FillMohrCoulomb(f, "100", "4");
        FillHoekBrown(f, "100", "10", "1");
        // Points are loaded so that the points command has something to plot if the maxima check
        // let it through.
        QVERIFY(f.doc.openFile(WritePointsFile(dir, "points.txt", "100\t50\ti\r\n")));
        f.doc.setMaximumText(ChartMaximum::Sig1, sig1Max.toStdString());
        f.doc.setMaximumText(ChartMaximum::Sig3, sig3Max.toStdString());
        f.forget();
        Run(f.doc, Command(command));
        QCOMPARE(f.events, QStringList{Msg(message, "Error Message")}); // no box written either
        QVERIFY(f.drawnAfterFrame().empty());
    }
};

QTEST_APPLESS_MAIN(DocumentCommandsTest)
#include "test_document_commands.moc"
