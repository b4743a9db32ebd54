// Every picture the program shows loads from the resources as a valid SVG of its intended size.

#include "render/chart_assets.h"
#include "ui/common/assets.h"

#include <QSvgRenderer>
#include <QtTest>

class TestAssets : public QObject {
    Q_OBJECT
private slots:
    // Both loaders run once, before any row, since the renderer and the file reads below open
    // these resource paths.
    void initTestCase()
    {
        tq::EnsureAssetsLoaded();
        tq::EnsureChartAssetsLoaded();
    }

    void loadsAsValidSvg_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QSize>("size");
        QTest::newRow("sigma1 title") << tq::asset::kSigma1Title << QSize(28, 71);
        QTest::newRow("sigma3 title") << tq::asset::kSigma3Title << QSize(71, 28);
        QTest::newRow("left arrow") << tq::asset::kArrowLeft << QSize(17, 25);
        QTest::newRow("right arrow") << tq::asset::kArrowRight << QSize(17, 25);
        QTest::newRow("sigma c") << tq::asset::kSymbolSigmaC << QSize(20, 19);
        QTest::newRow("psi") << tq::asset::kSymbolPsi << QSize(20, 19);
        QTest::newRow("q") << tq::asset::kSymbolQ << QSize(20, 19);
        QTest::newRow("Co") << tq::asset::kSymbolCo << QSize(20, 19);
        QTest::newRow("phi") << tq::asset::kSymbolPhi << QSize(20, 19);
        QTest::newRow("T0") << tq::asset::kSymbolT0 << QSize(20, 19);
        QTest::newRow("mine render") << tq::asset::kMineRender << QSize(991, 639);
        // Every slide gets its own row, named by its index, each expected at 200 by 133.
        for (int index = 0; index < tq::asset::kSlideCount; ++index)
            QTest::addRow("slide %d", index) << tq::asset::Slide(index) << QSize(200, 133);
    }
    void loadsAsValidSvg()
    {
        QFETCH(QString, path);
        QFETCH(QSize, size);
        // The renderer parses the file when constructed; it is invalid when the path cannot be
        // read or the content is not SVG, and its default size comes from the SVG's own
        // dimensions.
        QSvgRenderer renderer(path);
        QVERIFY2(renderer.isValid(), qPrintable(path));
        QCOMPARE(renderer.defaultSize(), size);
    }

    // The slideshow frames are different views, not one picture nine times.
    void slidesDiffer()
    {
        // Identical files collapse into one set entry, so the count reaches kSlideCount only when
        // every slide's bytes differ from all the others.
        QSet<QByteArray> contents;
        for (int index = 0; index < tq::asset::kSlideCount; ++index) {
            QFile file(tq::asset::Slide(index));
            // A slide that cannot be opened fails here rather than adding an empty entry that
            // would hide a duplicate.
            QVERIFY(file.open(QIODevice::ReadOnly));
            contents.insert(file.readAll());
        }
        QCOMPARE(contents.size(), tq::asset::kSlideCount);
    }
};

QTEST_MAIN(TestAssets)
#include "test_assets.moc"
