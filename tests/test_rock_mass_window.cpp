#include "main_window_fixture.h"
#include "ui/analysis/rock_mass_window.h"

#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QtTest>

using namespace tq;
using Box = ParameterBox;

class RockMassWindowTest : public QObject {
    Q_OBJECT
private slots:
    // The worked example typed as a user would, then each button.
    void workedExampleThroughTheWindow()
    {
        MainWindowFixture f;
        QAction* item = nullptr;
        for (QAction* action : f.window->analysisMenu()->actions())
            if (action->text() == QString::fromUtf8("Rock mass (generalized Hoek-Brown)…"))
                item = action;
        QVERIFY(item);
        item->trigger();
        auto* window = f.window->findChild<RockMassWindow*>();
        QVERIFY(window && window->isVisible() && !window->isModal());
        item->trigger();
        QCOMPARE(f.window->findChildren<RockMassWindow*>().size(), 1);

        const RockMassWindow::Inputs& in = window->inputs();
        const RockMassWindow::Results& out = window->results();
        QTest::keyClicks(in.sigci, "50");
        // A rock type fills mi and shows its spread beside it; typing another mi lets go of it.
        MainWindowFixture::choose(window->rockTypes(), "Granite   32 ± 3");
        QCOMPARE(in.mi->text(), "32");
        QCOMPARE(window->miSpread()->text(), "± 3");
        MainWindowFixture::retype(in.mi, "13");
        QCOMPARE(window->miSpread()->text(), QString());
        QCOMPARE(window->rockTypes()->currentIndex(), 0);
        MainWindowFixture::choose(window->rockTypes(), "Tuff   (13 ± 5)");
        QCOMPARE(in.mi->text(), "13");
        QCOMPARE(window->miSpread()->text(), "(± 5)");
        in.mi->clear();
        QTest::keyClicks(in.mi, "10");
        QTest::keyClicks(in.gsi, "45");
        QCOMPARE(out.sig3Max->text(), "12.5");
        QVERIFY(!in.depth->isEnabled());
        in.application->setCurrentIndex(1);
        QVERIFY(in.depth->isEnabled() && !in.sig3Max->isEnabled());
        QCOMPARE(out.sig3Max->text(), QString());
        QCOMPARE(window->problem()->text(), "H must be a number above 0");
        QTest::keyClicks(in.depth, "100");
        QCOMPARE(window->problem()->text(), QString());

        const QStringList shown{out.mb->text(), out.s->text(), out.a->text(), out.tensileStrength->text(),
                                out.uniaxialStrength->text(), out.globalStrength->text(), out.sig3Max->text(),
                                out.cohesion->text(), out.frictionAngle->text()};
        QCOMPARE(shown, (QStringList{"1.4026", "0.0022181", "0.50809", "-0.079073", "2.2413", "7.8098", "1.3525", "0.5834",
                                     "47.155"}));
        QVERIFY(out.cohesion->isReadOnly());
        // The modulus from GSI and D alone; Ei typed, or given as MR, adds the generalized form.
        QCOMPARE(out.simplifiedModulus->text(), "6138.3");
        QCOMPARE(out.rockMassModulus->text(), QString());
        QTest::keyClicks(in.modulusRatio, "400");
        QCOMPARE(out.intactModulus->text(), "20000");
        QCOMPARE(out.rockMassModulus->text(), "4473");
        QTest::keyClicks(in.intactModulus, "2");
        QCOMPARE(window->problem()->text(), "Type Ei or MR, not both");
        QCOMPARE(out.rockMassModulus->text(), QString());
        QCOMPARE(out.simplifiedModulus->text(), "6138.3");
        in.modulusRatio->clear();
        QCOMPARE(out.intactModulus->text(), "2");
        QCOMPARE(window->problem()->text(), QString());
        QVERIFY(window->approximationNote()->text().contains("a = 0.50809"));

        QTest::mouseClick(window->plotEquivalentButton(), Qt::LeftButton);
        QCOMPARE(f.box(Box::RockmassStrength)->text(), "2.9739");
        QCOMPARE(f.box(Box::StrengthFactor)->text(), "6.4963");
        QCOMPARE(f.box(Box::FrictionAngle)->text(), "47.1554");
        QCOMPARE(f.drawnAfterFrame().size(), std::size_t(2));

        QTest::mouseClick(window->plotButton(), Qt::LeftButton);
        QVERIFY(f.drawnAfterFrame().size() > 10);
        QTest::mouseClick(window->useInHoekBrownButton(), Qt::LeftButton);
        QCOMPARE(f.box(Box::Ucs)->text(), "50");
        QCOMPARE(f.box(Box::HoekBrownM)->text(), "1.4026");
        QCOMPARE(f.box(Box::HoekBrownS)->text(), "0.0022181");
        // Wider than the panel's box: shown from its first digit, whole in the tooltip.
        QCOMPARE(f.box(Box::HoekBrownS)->cursorPosition(), 0);
        QCOMPARE(f.box(Box::HoekBrownS)->toolTip(), "0.0022181");
        QVERIFY(f.messages.shown.isEmpty());

        // A refused value empties the results, says why beside them, and a click shows it.
        QTest::keyClick(in.gsi, Qt::Key_Backspace);
        QTest::keyClicks(in.gsi, "01");
        QCOMPARE(out.mb->text(), QString());
        QCOMPARE(window->problem()->text(), "GSI must be between 0 and 100");
        const std::size_t drawn = f.drawnAfterFrame().size();
        QTest::mouseClick(window->plotButton(), Qt::LeftButton);
        QCOMPARE(f.messages.last(), (QPair<QString, QString>("GSI must be between 0 and 100", "Rock mass")));
        QCOMPARE(f.drawnAfterFrame().size(), drawn);

        // GSI 100 gives a = 1/2 exactly: no word on the approximation.
        in.gsi->setText("100");
        QCOMPARE(out.a->text(), "0.5");
        QCOMPARE(window->approximationNote()->text(), QString());

        // Every control carries a name a screen reader can say.
        for (QWidget* control : window->findChildren<QWidget*>())
            if (qobject_cast<QLineEdit*>(control) || qobject_cast<QComboBox*>(control) ||
                qobject_cast<QPushButton*>(control) || qobject_cast<QLabel*>(control))
                QVERIFY2(!control->accessibleName().isEmpty(), control->metaObject()->className());
    }

    // The window closes as a dialog does, by Esc from a box or by its Close button, keeps what
    // was typed, and opens again where the user left it.
    void closesAsADialogAndKeepsItsPlace()
    {
        MainWindowFixture f;
        f.window->show();
        RockMassWindow* window = RockMassWindow::ShowFor(f.window.get(), f.window->document());
        QVERIFY(window->closeButton());
        QCOMPARE(window->closeButton()->text(), QString("Close"));
        QVERIFY(window->rect().contains(window->closeButton()->geometry()));
        QTest::keyClicks(window->inputs().sigci, "50");
        window->move(30, 20);
        const QPoint userPlace = window->pos();
        QTest::keyClick(window->inputs().sigci, Qt::Key_Escape);
        QVERIFY(!window->isVisible());
        QCOMPARE(RockMassWindow::ShowFor(f.window.get(), f.window->document()), window);
        QVERIFY(window->isVisible());
        QCOMPARE(window->pos(), userPlace);
        QCOMPARE(window->inputs().sigci->text(), QString("50"));
        QTest::mouseClick(window->closeButton(), Qt::LeftButton);
        QVERIFY(!window->isVisible());
        QVERIFY(f.window->isVisible());
    }
};

QTEST_MAIN(RockMassWindowTest)
#include "test_rock_mass_window.moc"
