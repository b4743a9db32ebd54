/*
 * Checks the in-program user guide: F1 opens it, Shift+F1 and What's This clicks open it at the
 * section named by the control, and Ctrl+F searches it. The helpers find the guide as a child of
 * the main window, read the line at the top of its view, load the guide's HTML from the assets,
 * and open the tool windows so that their controls can be gathered as well. Each control's section
 * name, from GuideSectionOf, is checked against an anchor in that HTML.
 */
#include "main_window_fixture.h"

#include "ui/analysis/fit_windows.h"
#include "ui/analysis/rock_mass_window.h"
#include "ui/common/assets.h"
#include "ui/file_windows/import_table_window.h"
#include "ui/help/guide_links.h"
#include "ui/help/guide_window.h"

#include <QAction>
#include <QFile>
#include <QLabel>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextBrowser>
#include <QWhatsThis>

using namespace tq;
using Box = ParameterBox;

namespace {

GuideWindow* Guide(const MainWindowFixture& f)
{
    // findChild gives null until a guide has been opened, which is why the tests check the pointer
    // before using it.
    return f.window->findChild<GuideWindow*>();
}

// The guide's first line in view: the heading of the section it was opened at.
QString TopLine(const GuideWindow& guide)
{
    QTextBrowser* browser = guide.browser();
    // The point (4, 4), just inside the top-left corner of the browser's view, falls on the first
    // visible text block, which is the heading scrolled to.
    return browser->cursorForPosition(QPoint(4, 4)).block().text();
}

QString GuideHtml()
{
    EnsureAssetsLoaded();
    QFile file(asset::kUserGuide);
    // The helper yields an empty string when the file cannot be opened, and every later contains()
    // check then fails.
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// Every window's controls: the main window's and those of the windows it opens.
QList<QWidget*> AllControls(MainWindowFixture& f)
{
    // Opening each tool window here lets the findChildren search below reach their boxes and
    // buttons as well as the main window's.
    RockMassWindow::ShowFor(f.window.get(), f.window->document());
    f.window->fitWindows().showMohrCoulomb();
    f.window->fitWindows().showHoekBrown();
    f.window->findChild<QAction*>("mnuImportTable")->trigger();
    f.window->findChild<QAction*>("mnuShear")->trigger();
    f.window->findChild<QAction*>("mnuFitShear")->trigger();
    QList<QWidget*> controls;
    for (QWidget* widget : f.window->findChildren<QWidget*>())
        if (qobject_cast<QLineEdit*>(widget) || qobject_cast<QComboBox*>(widget) || qobject_cast<QAbstractButton*>(widget))
            controls << widget;
    return controls;
}

} // namespace

class UserGuideTest : public QObject {
    Q_OBJECT
private slots:
    // F1 opens the guide from anywhere in the program; it holds every part a new user asks about.
    void f1OpensTheGuide()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->activateWindow();
        // The window has to be active before the key clicks so that the F1 shortcut is delivered.
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        QAction* item = f.window->findChild<QAction*>("mnuUserGuide");
        QVERIFY(item);
        QCOMPARE(item->text(), "User guide");
        QCOMPARE(item->shortcut(), QKeySequence(Qt::Key_F1));
        // F1 is pressed in a parameter box, not on the window, to show that the shortcut works
        // from inside a control.
        QTest::keyClick(f.box(Box::RockmassStrength), Qt::Key_F1);
        GuideWindow* guide = Guide(f);
        QVERIFY(guide && guide->isVisible());
        const QString text = guide->browser()->toPlainText();
        // Some phrases hold Greek letters, so each one is read as UTF-8.
        for (const char* part : {"A first chart in five steps", "Saai ψ", "Strengthening factor q", "Sign convention",
                                 "Point types and their colours", "File formats", "Keys", "Command line",
                                 "Choosing GSI", "Choosing D", "not the uniaxial strength", "Stress units",
                                 "Joints and direct-shear tests", "Fit to shear data"})
            QVERIFY2(text.contains(QString::fromUtf8(part)), part);
        QTest::keyClick(guide->browser(), Qt::Key_Escape);
        QVERIFY(!guide->isVisible());
    }

    // Shift+F1 in a box opens the guide at the box's section, in the main window and in the
    // windows it opens.
    void shiftF1OpensTheGuideAtTheBox_data()
    {
        QTest::addColumn<QString>("box");
        QTest::addColumn<QString>("section");
        QTest::addColumn<QString>("heading");
        QTest::newRow("UCS") << "UCS" << "ucs" << "UCS σc";
        QTest::newRow("strengthening factor") << "Strengthening factor" << "strengthening-factor"
                                              << "Strengthening factor q";
        QTest::newRow("cohesion") << "Cohesion of rockmass" << "cohesion" << "Cohesion of rockmass C0";
        QTest::newRow("GSI of the rock mass") << "GSI" << "gsi" << "GSI";
    }
    void shiftF1OpensTheGuideAtTheBox()
    {
        QFETCH(QString, box);
        QFETCH(QString, section);
        QFETCH(QString, heading);
        MainWindowFixture f;
        f.window->show();
        QLineEdit* target = nullptr;
        // The GSI box lives in the rock mass window and is reached through its inputs. Every other
        // box is matched by the start of its accessible name, and the last match is the one kept.
        if (box == "GSI") {
            target = RockMassWindow::ShowFor(f.window.get(), f.window->document())->inputs().gsi;
        } else {
            for (QLineEdit* candidate : f.window->findChildren<QLineEdit*>())
                if (candidate->accessibleName().startsWith(box))
                    target = candidate;
        }
        QVERIFY(target);
        target->setFocus();
        QTest::keyClick(target, Qt::Key_F1, Qt::ShiftModifier);
        GuideWindow* guide = Guide(f);
        QVERIFY(guide && guide->isVisible());
        QCOMPARE(guide->section(), section);
        // A scroll position above zero shows that the guide moved to the section and did not stay
        // at the top.
        QVERIFY(guide->browser()->verticalScrollBar()->value() > 0);
        QCOMPARE(TopLine(*guide), heading);
    }

    // In What's This mode a click on a control opens the guide at it instead of a popup.
    void whatsThisClickOpensTheSection()
    {
        MainWindowFixture f;
        f.window->show();
        QAction* item = f.window->findChild<QAction*>("mnuWhatsThis");
        QVERIFY(item);
        item->trigger();
        QVERIFY(QWhatsThis::inWhatsThisMode());
        QTest::mouseClick(f.sig3Max(), Qt::LeftButton);
        // One click ends What's This mode and shows the guide, not a popup.
        QVERIFY(!QWhatsThis::inWhatsThisMode());
        QVERIFY(Guide(f) && Guide(f)->isVisible());
        QCOMPARE(Guide(f)->section(), "maxima");
    }

    // Every section a control names is in the guide, and every input box says what it holds.
    void everyControlLeadsToItsSection()
    {
        MainWindowFixture f;
        const QString html = GuideHtml();
        QVERIFY(html.contains("<a name=\"contents\">"));
        for (QWidget* control : AllControls(f)) {
            const QString name = control->accessibleName();
            const QString section = GuideSectionOf(*control);
            // A control may name no section only when it sits inside a combo box or is one of Qt's
            // own widgets with a qt_ object name.
            QVERIFY2(!section.isEmpty() || qobject_cast<QComboBox*>(control->parentWidget()) ||
                         control->objectName().startsWith("qt_"),
                     qPrintable(name));
            if (!section.isEmpty())
                QVERIFY2(html.contains("<a name=\"" + section + "\">"), qPrintable(section));
            auto* box = qobject_cast<QLineEdit*>(control);
            // Only editable line edits that are not a combo box's editor must carry a tooltip.
            if (box && !box->isReadOnly() && !qobject_cast<QComboBox*>(box->parentWidget()))
                QVERIFY2(!box->toolTip().isEmpty(), qPrintable(name));
        }
        // One tooltip is checked word for word.
        QCOMPARE(f.box(Box::TensionCutoffHb)->toolTip(),
                 "Tension cutoff T0 of the Hoek-Brown curve, in MPa; 0 or negative (tension), not left of the σ3 "
                 "axis's end");
    }

    // Ctrl+F searches the guide; Enter goes on to the next match, round from the start.
    void searchesTheGuide()
    {
        MainWindowFixture f;
        f.window->show();
        GuideWindow* guide = GuideWindow::ShowFor(f.window.get());
        QVERIFY(QTest::qWaitForWindowActive(guide));
        QTest::keyClick(guide->browser(), Qt::Key_F, Qt::ControlModifier);
        QVERIFY(guide->searchBox()->hasFocus());
        // Typing searches at once and selects the first match.
        QTest::keyClicks(guide->searchBox(), "Brazilian");
        QCOMPARE(guide->browser()->textCursor().selectedText(), "Brazilian");
        const int first = guide->browser()->textCursor().position();
        QTest::keyClick(guide->searchBox(), Qt::Key_Return);
        const int second = guide->browser()->textCursor().position();
        QVERIFY(second > first);
        QTest::keyClick(guide->searchBox(), Qt::Key_Return, Qt::ShiftModifier);
        // Shift+Return steps back and lands on the first match again.
        QCOMPARE(guide->browser()->textCursor().position(), first);
        QCOMPARE(guide->searchNote()->text(), QString());
        // Typing on leaves a search text that has no match.
        QTest::keyClicks(guide->searchBox(), "qqq");
        QCOMPARE(guide->searchNote()->text(), "Not found");
    }
};

QTEST_MAIN(UserGuideTest)
#include "test_user_guide.moc"
