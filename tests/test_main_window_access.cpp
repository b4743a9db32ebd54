// The window as a keyboard user, a low-vision reader and a screen reader meet it: shortcuts,
// readable and copyable results, and values that the accessibility interface carries.

#include "main_window_fixture.h"
#include "core/document/plot_legend.h"
#include "ui/file_windows/points_text_box.h"

#include <QAccessible>
#include <QAction>
#include <QClipboard>
#include <QFile>
#include <QGuiApplication>
#include <QHash>
#include <QImage>
#include <QLabel>
#include <QMenuBar>
#include <QSignalSpy>
#include <QTemporaryDir>

#include <cmath>

using namespace tq;

namespace {

// Relative luminance and contrast ratio as the accessibility guidance defines them.
double Luminance(QRgb colour)
{
    // Each 0–255 channel is linearised first: values up to 0.04045 of full scale are divided by
    // 12.92, brighter ones follow the 2.4 power curve, so 0 maps to 0 and 255 to 1.
    const auto channel = [](int value) {
        const double c = value / 255.0;
        return c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
    };
    // The weights sum to 1, so white gives luminance 1.0 and black 0.0.
    return 0.2126 * channel(qRed(colour)) + 0.7152 * channel(qGreen(colour)) + 0.0722 * channel(qBlue(colour));
}

// The result does not depend on argument order and is never below 1.
double Contrast(QRgb a, QRgb b)
{
    const double la = Luminance(a), lb = Luminance(b);
    // Adding 0.05 to both keeps black finite: black on white is (1.0 + 0.05) / (0 + 0.05) = 21.
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

// The contrast of a text as drawn: the commonest colour of the area is its ground, the pixel
// farthest from it the core of a glyph.
double DrawnContrast(const QImage& image, QRect area)
{
    // Every pixel of the area is counted by colour. QRect's bottom and right are inclusive, so the
    // loops cover the whole rectangle.
    QHash<QRgb, int> counts;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x)
            ++counts[image.pixel(x, y)];
    // The ground is the colour with the highest count. On a tie, the first one the hash yields
    // wins, because only a strictly greater count replaces it.
    QRgb ground = 0;
    int most = -1;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        if (it.value() > most) {
            most = it.value();
            ground = it.key();
        }
    // Starting at 1 means an empty area, or one of a single colour, measures 1, the lowest
    // possible contrast.
    double best = 1;
    // The ground is compared with every colour present, so one stray darker pixel can raise the
    // result; the test therefore asks only for a maximum of at least 4.5.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it)
        best = std::max(best, Contrast(ground, it.key()));
    return best;
}

// The search covers only the form's direct children that are visible and have text. The point is
// in the form's coordinates, and the first label whose geometry holds it is returned.
QLabel* LabelAt(QWidget* central, QPoint point)
{
    for (QLabel* label : central->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->isVisible() && !label->text().isEmpty() && label->geometry().contains(point))
            return label;
    return nullptr;
}

// The text must match exactly, and visibility is ignored. When nothing matches, the result is
// nullptr and callers fail through QVERIFY2.
QLabel* LabelNamed(QWidget* central, const QString& text)
{
    for (QLabel* label : central->findChildren<QLabel*>(Qt::FindDirectChildrenOnly))
        if (label->text() == text)
            return label;
    return nullptr;
}

// These three boxes hold computed results rather than inputs; several tests require them to stay
// read-only, out of the tab order and readable.
constexpr ParameterBox kResults[] = {ParameterBox::Saai, ParameterBox::Cohesion, ParameterBox::FrictionAngle};

} // namespace

class MainWindowAccessTest : public QObject {
    Q_OBJECT
private slots:
    // For each button, the tooltip must contain the key sequence in the platform's native
    // spelling, so the hint shows what the user actually presses.
    void shortcutsAreGivenAndNamed()
    {
        MainWindowFixture f;
        const CommandButtons& b = f.window->buttons();
        const QList<QPair<QPushButton*, QKeySequence>> buttons{
            {b.loadPointsFile, QKeySequence("Ctrl+O")},
            {b.mergePointsFiles, QKeySequence("Ctrl+Shift+O")},
            {b.savePointsFile, QKeySequence("Ctrl+S")},
        };
        for (const auto& [button, keys] : buttons) {
            QCOMPARE(button->shortcut(), keys);
            QVERIFY2(button->toolTip().contains(keys.toString(QKeySequence::NativeText)), qPrintable(button->toolTip()));
        }
        // Menu items are looked up by object name. QVERIFY2 runs before the shortcut check so that
        // a missing item fails with its name instead of dereferencing null.
        const QList<QPair<QString, QKeySequence>> items{
            {"mnuPrint", QKeySequence("Ctrl+P")},
            {"mnuPrintToPdf", QKeySequence("Ctrl+Shift+P")},
            {"mnuExportChart", QKeySequence("Ctrl+E")},
            {"mnuExit", QKeySequence("Ctrl+Q")},
        };
        for (const auto& [name, keys] : items) {
            auto* action = f.window->findChild<QAction*>(name);
            QVERIFY2(action, qPrintable(name));
            QCOMPARE(action->shortcut(), keys);
        }
    }

    void noTwoCommandsShareAShortcut()
    {
        // Qt runs neither of two commands that claim the same keys, silently.
        MainWindowFixture f;
        // The map records the first owner of each key sequence, so a clash message names both
        // commands.
        QHash<QKeySequence, QString> owners;
        auto claim = [&owners](const QKeySequence& keys, const QString& owner) {
            // Commands without a shortcut have an empty sequence; these are skipped so they do not
            // all collide on "empty".
            if (keys.isEmpty())
                return;
            QVERIFY2(!owners.contains(keys), qPrintable(keys.toString() + ": " + owners.value(keys) + ", " + owner));
            owners.insert(keys, owner);
        };
        // An action can carry several sequences, as Redo does with two, and each one is claimed
        // separately.
        for (QAction* action : f.window->findChildren<QAction*>())
            for (const QKeySequence& keys : action->shortcuts())
                claim(keys, action->text());
        for (QPushButton* button : f.window->findChildren<QPushButton*>())
            claim(button->shortcut(), button->accessibleName());
        // Seven is the three buttons plus the four menu items checked above, so a scan that found
        // nothing cannot pass.
        QVERIFY(owners.size() >= 7);
    }

    void shortcutActsAsTheButton()
    {
        MainWindowFixture f;
        // The window has to be shown and active, or Qt's shortcut map never sees the key press.
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The spy counts clicked, so the test passes only if Ctrl+S goes through the button
        // itself. QTRY_COMPARE keeps processing events until the count reaches 1.
        QSignalSpy saved(f.window->buttons().savePointsFile, &QPushButton::clicked);
        QTest::keyClick(f.window.get(), Qt::Key_S, Qt::ControlModifier);
        QTRY_COMPARE(saved.count(), 1);
    }

    void menuShortcutsWorkWhileTypingInABox()
    {
        // A box has its own keys (Ctrl+E moves to the line's end on some desktops); the menus'
        // shortcuts must still reach their items from inside it.
        MainWindowFixture f;
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The three targets cover a parameter box, sig1Max and the points box, which differ in how
        // they handle keys.
        for (QWidget* focus : std::initializer_list<QWidget*>{f.box(ParameterBox::RockmassStrength), f.sig1Max(),
                                                                f.window->pointsBox()}) {
            for (const char* name : {"mnuPrint", "mnuPrintToPdf", "mnuExportChart", "mnuExit"}) {
                auto* action = f.window->findChild<QAction*>(name);
                // The spy stands in for the dialogs and the ending these items start.
                QObject::disconnect(action, &QAction::triggered, nullptr, nullptr);
                QSignalSpy triggered(action, &QAction::triggered);
                focus->setFocus();
                // Focus may land on a child of the target rather than the target itself, so either
                // case is accepted.
                QVERIFY(focus->hasFocus() || focus->isAncestorOf(QApplication::focusWidget()));
                const QKeySequence keys = action->shortcut();
                // The keys go to whatever actually holds focus, so the box gets the first chance
                // to consume them; exactly one trigger must result.
                QTest::keySequence(QApplication::focusWidget(), keys);
                QVERIFY2(triggered.count() == 1, qPrintable(QString("%1 in %2").arg(keys.toString(), focus->accessibleName())));
            }
        }
    }

    void resultsAreReadOnlyCopyableAndOutOfTheTabOrder()
    {
        MainWindowFixture f;
        f.window->show();
        f.window->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(f.window.get()));
        // The value is set through the document, so the box shows it without any typing.
        f.window->document().setParameterText(ParameterBox::Cohesion, "25");
        for (ParameterBox which : kResults) {
            QLineEdit* box = f.box(which);
            QVERIFY(box->isEnabled());
            QVERIFY(box->isReadOnly());
            // Only the Tab bit has to be clear. Click focus remains, which is how the later mouse
            // click can focus the box.
            QVERIFY(!(box->focusPolicy() & Qt::TabFocus));
        }
        QLineEdit* cohesion = f.box(ParameterBox::Cohesion);
        QTest::mouseClick(cohesion, Qt::LeftButton);
        QVERIFY(cohesion->hasFocus());
        // Typing into the focused box must change neither the widget nor the document.
        QTest::keyClicks(cohesion, "9");
        QCOMPARE(cohesion->text(), QString("25"));
        QCOMPARE(f.window->document().parameterText(ParameterBox::Cohesion), std::string("25"));
        cohesion->selectAll();
        // Read-only still allows a selection to be copied with Ctrl+C.
        QTest::keyClick(cohesion, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString("25"));

        // Tab from the strengthening factor's neighbour skips the results on its way round.
        QWidget* start = f.box(ParameterBox::StrengthFactor);
        start->setFocus();
        // Thirty Tab presses are meant to carry focus round the window; after each one, focus must
        // be on none of the three results.
        for (int step = 0; step < 30; ++step) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            for (ParameterBox which : kResults)
                QVERIFY(QApplication::focusWidget() != f.box(which));
        }
    }

    void resultsAndTheirCaptionsAreReadable()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        f.window->document().setParameterText(ParameterBox::Saai, "75.9638");
        f.window->document().setParameterText(ParameterBox::Cohesion, "25");
        f.window->document().setParameterText(ParameterBox::FrictionAngle, "36.8699");
        QWidget* central = f.window->form();
        // Converting to RGB32 gives every pixel the same opaque format, so equal colours count
        // together in the histogram.
        const QImage image = central->grab().toImage().convertToFormat(QImage::Format_RGB32);
        const qreal ratio = image.devicePixelRatio();
        // Widget rectangles are in logical units but the grab is in device pixels. At ratio 2, the
        // rectangle (10, 20, 30×15) becomes (20, 40, 60×30).
        const auto pixels = [ratio](QRect rect) {
            return QRect((QPointF(rect.topLeft()) * ratio).toPoint(), (QSizeF(rect.size()) * ratio).toSize());
        };
        for (ParameterBox which : kResults) {
            QLineEdit* box = f.box(which);
            // Insetting by 3 on each side leaves out the box's frame, so only text and background
            // are measured.
            const double value = DrawnContrast(image, pixels(box->geometry().adjusted(3, 3, -3, -3)));
            // 4.5 is the guidance's minimum ratio for body text.
            QVERIFY2(value >= 4.5, qPrintable(QString("%1: %2").arg(box->accessibleName()).arg(value)));
            // The unit sits just above the box.
            QLabel* unit = LabelAt(central, box->geometry().center() - QPoint(0, box->height() / 2 + 6));
            QVERIFY2(unit, qPrintable(box->accessibleName()));
            const double unitValue = DrawnContrast(image, pixels(unit->geometry()));
            QVERIFY2(unitValue >= 4.5, qPrintable(QString("unit %1: %2").arg(unit->text()).arg(unitValue)));
        }
        for (const QString& text : {QString("Saai"), QString("Cohesion of rockmass"), QString("Friction angle")}) {
            QLabel* caption = LabelNamed(central, text);
            QVERIFY2(caption, qPrintable(text));
            const double value = DrawnContrast(image, pixels(caption->geometry()));
            QVERIFY2(value >= 4.5, qPrintable(QString("%1: %2").arg(text).arg(value)));
        }
    }

    void contrastOfKnownColours()
    {
        // The figures the guidance gives, so the measure above is the guidance's measure.
        QCOMPARE(qRound(Contrast(qRgb(0, 0, 0), qRgb(255, 255, 255)) * 100), 2100);
        // Grey 118 on white gives 4.54, only just above 4.5, which checks the curve's precision
        // near the threshold.
        QCOMPARE(qRound(Contrast(qRgb(118, 118, 118), qRgb(255, 255, 255)) * 100), 454);
        // Identical colours give the same numerator and denominator, so the result is exactly 1.0.
        QCOMPARE(Contrast(qRgb(10, 20, 30), qRgb(10, 20, 30)), 1.0);
    }

    void tickLabelsReadTheirValues()
    {
        MainWindowFixture f;
        f.window->show();
        QVERIFY(QTest::qWaitForWindowExposed(f.window.get()));
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(f.window->chart());
        QVERIFY(chart);
        // Of the chart's accessible children, only those with the StaticText role are read as tick
        // labels; null children are skipped.
        const auto ticks = [chart] {
            QStringList names;
            for (int i = 0; i < chart->childCount(); ++i) {
                QAccessibleInterface* child = chart->child(i);
                if (child && child->role() == QAccessible::StaticText)
                    names << child->text(QAccessible::Name);
            }
            return names;
        };
        // There are nine σ1 labels, falling from 180, then six σ3 labels. Negative values use the
        // minus sign U+2212, not a hyphen.
        QCOMPARE(ticks(), QStringList({"σ1 180", "σ1 160", "σ1 140", "σ1 120", "σ1 100", "σ1 80", "σ1 60", "σ1 40", "σ1 20",
                                       "σ3 −20", "σ3 0", "σ3 20", "σ3 40", "σ3 60", "σ3 80"}));
        // The boxes and arrows stay reachable beside the ticks, and every child knows its place.
        QStringList others;
        for (int i = 0; i < chart->childCount(); ++i) {
            QAccessibleInterface* child = chart->child(i);
            // A screen reader walks the tree both ways, so each child's index and its parent link
            // must agree with how the child was reached.
            QCOMPARE(chart->indexOfChild(child), i);
            QCOMPARE(child->parent(), chart);
            if (child->role() != QAccessible::StaticText)
                others << child->text(QAccessible::Name);
            else
                QVERIFY2(chart->rect().contains(child->rect()), qPrintable(child->text(QAccessible::Name)));
        }
        QVERIFY2(others.contains("Sigma1 maximum") && others.contains("Move σ1 axis left"), qPrintable(others.join(", ")));

        // The σ3 labels begin after the nine σ1 labels. One step right changes them to a spacing
        // of 25, from −50 to 75.
        f.window->chart()->rightArrow()->click();
        QCOMPARE(ticks().mid(9), QStringList({"σ3 −50", "σ3 −25", "σ3 0", "σ3 25", "σ3 50", "σ3 75"}));
    }

    void boxesAndPathReadTheirValues()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("granite.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            // The file has a heading line and one point, enough for a legend entry.
            file.write("Sig1\tSig3\tType\n100\t10\ti\n");
        }
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(path.toStdString()));
        QAccessibleInterface* label = QAccessible::queryAccessibleInterface(f.window->pointsLabel());
        // The label's accessible name includes the path with the platform's separators.
        QVERIFY(label->text(QAccessible::Name).contains(QDir::toNativeSeparators(path)));

        // With the legend on, its points entry reads how many points the chart shows.
        f.window->document().plotPoints();
        f.window->findChild<QAction*>("mnuLegend")->setChecked(true);
        QAccessibleInterface* chart = QAccessible::queryAccessibleInterface(f.window->chart());
        const auto painted = [chart] {
            QStringList names;
            for (int i = 0; i < chart->childCount(); ++i)
                if (chart->child(i)->role() == QAccessible::StaticText)
                    names << chart->child(i)->text(QAccessible::Name);
            return names;
        };
        const std::vector<LegendEntry> legend = LegendEntries(f.window->document().plots());
        QCOMPARE(int(legend.size()), 1);
        // With the legend on, there is one more static text than the ticks, and the last one is
        // the legend entry's text.
        QCOMPARE(painted().size(), ChartView::kTickCount + 1);
        QCOMPARE(painted().last(), QString::fromStdString(legend.back().text));
        QVERIFY2(painted().last().contains(" of "), qPrintable(painted().last()));
        f.window->findChild<QAction*>("mnuLegend")->setChecked(false);
        // Turning the legend off removes that entry and leaves only the ticks.
        QCOMPARE(painted().size(), ChartView::kTickCount);

        f.window->document().clearPoints();
        // With no file, the label's accessible name falls back to its plain caption.
        QCOMPARE(label->text(QAccessible::Name), QString("Points file"));

        f.window->document().setParameterText(ParameterBox::FrictionAngle, "36.8699");
        QAccessibleInterface* friction = QAccessible::queryAccessibleInterface(f.box(ParameterBox::FrictionAngle));
        // The name joins the caption and the unit, and the value carries the box's text. The box
        // is read-only but not disabled, so readers still announce and reach it.
        QCOMPARE(friction->text(QAccessible::Name), QString("Friction angle (Degrees)"));
        QCOMPARE(friction->text(QAccessible::Value), QString("36.8699"));
        QVERIFY(friction->state().readOnly);
        QVERIFY(!friction->state().disabled);
    }
};

// The moc include is needed because the Q_OBJECT class is defined in this .cpp.
QTEST_MAIN(MainWindowAccessTest)
#include "test_main_window_access.moc"
