/*
 * Widget tests of PointsTextBox, a read-only item view whose model shows one row per line of a
 * points text. The tests check line splitting on any break, and the choice of UTF-8 unless some
 * byte makes the text invalid, in which case every line is Latin-1. They check that a large text
 * is indexed in slices by the event loop and that a new text stops the old indexing. They also
 * cover long lines cut for display with an ellipsis, copying selected lines in row order, painted
 * layout (centring, tab stops, row height), accessibility, and the horizontal scroll range
 * following the widest indexed line. ClickRow and InkColumns let the tests act on and measure the
 * widget as shown.
 */
#include "ui/file_windows/points_line_model.h"
#include "ui/file_windows/points_text_box.h"
#include "points_box_lines.h"

#include <QAccessible>
#include <QClipboard>
#include <QMenu>
#include <QScrollBar>
#include <QTextDocument>
#include <QtTest>

#include <string>

using namespace tq;

namespace {

void ClickRow(PointsTextBox& box, int row, Qt::KeyboardModifiers modifiers = {})
{
    // The click lands at the centre of the row's rect in viewport coordinates, so the row must be
    // laid out on screen.
    QTest::mouseClick(box.viewport(), Qt::LeftButton, modifiers, box.visualRect(box.model()->index(row, 0)).center());
}

// The leftmost and rightmost columns with ink (a pixel darker than mid grey) within `band` of the
// box's viewport as painted; {-1, -1} when the band is blank.
QPair<int, int> InkColumns(PointsTextBox& box, const QRect& band)
{
    // grab() renders the viewport as it would be painted, so ink is measured rather than assumed.
    const QImage image = box.viewport()->grab().toImage();
    int left = -1, right = -1;
    // Scans columns left to right and stops each column at its first dark pixel; left is set once,
    // right ends at the last column with ink.
    for (int x = band.left(); x <= band.right(); ++x)
        for (int y = band.top(); y <= band.bottom(); ++y)
            if (qGray(image.pixel(x, y)) < 128) {
                if (left < 0)
                    left = x;
                right = x;
                break;
            }
    return {left, right};
}

} // namespace

class PointsTextBoxTest : public QObject {
    Q_OBJECT
private slots:
    void showsOneRowPerLine_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("CR LF") << QByteArray("1\t2\ti\r\n3\t4\tb\r\n") << QStringList{"1\t2\ti", "3\t4\tb"};
        QTest::newRow("lone CR") << QByteArray("a\rb\r") << QStringList{"a", "b"};
        QTest::newRow("lone LF") << QByteArray("a\nb\n") << QStringList{"a", "b"};
        QTest::newRow("mixed breaks") << QByteArray("a\r\nb\rc\nd") << QStringList{"a", "b", "c", "d"};
        QTest::newRow("mixed breaks in long lines") << QByteArray("0123456789\r01234567890123\n0123456\r\n0123456789abcdefg")
                                                    << QStringList{"0123456789", "01234567890123", "0123456", "0123456789abcdefg"};
        // A lone CR followed by CR LF gives one empty line between "a" and "b".
        QTest::newRow("CR CR LF") << QByteArray("a\r\r\nb") << QStringList{"a", "", "b"};
        QTest::newRow("LF CR") << QByteArray("a\n\rb") << QStringList{"a", "", "b"};
        QTest::newRow("empty lines") << QByteArray("a\r\n\r\n\r\nb\r\n") << QStringList{"a", "", "", "b"};
        // A single break gives one empty row, while empty text gives no rows.
        QTest::newRow("only a break") << QByteArray("\r\n") << QStringList{""};
        QTest::newRow("last line without break") << QByteArray("a\r\nlast") << QStringList{"a", "last"};
        QTest::newRow("empty text") << QByteArray() << QStringList{};
        QTest::newRow("UTF-8") << QByteArray("caf\xc3\xa9\r\n\xe2\x82\xac") << QStringList{QString::fromUtf8("caf\xc3\xa9"), QString::fromUtf8("\xe2\x82\xac")};
        // One stray byte anywhere makes every line Latin-1, the valid UTF-8 one too.
        QTest::newRow("Latin-1") << QByteArray("caf\xc3\xa9\r\ncaf\xe9") << QStringList{QString::fromLatin1("caf\xc3\xa9"), QString::fromLatin1("caf\xe9")};
        // A multibyte character after several ASCII bytes is still read as UTF-8.
        QTest::newRow("UTF-8 after long ASCII") << QByteArray("0123456\xe2\x82\xac") << QStringList{QString::fromUtf8("0123456\xe2\x82\xac")};
        QTest::newRow("Latin-1 after long ASCII") << QByteArray("0123456789abcdef\xe9") << QStringList{QString::fromLatin1("0123456789abcdef\xe9")};
        // A sequence cut short at the end is invalid, so the whole text falls back to Latin-1.
        QTest::newRow("cut UTF-8 at the end is Latin-1") << QByteArray("01234567\xe2\x82") << QStringList{QString::fromLatin1("01234567\xe2\x82")};
        // An overlong form is treated as invalid, just like a stray byte.
        QTest::newRow("overlong UTF-8 is Latin-1") << QByteArray("\xc0\xaf") << QStringList{QString::fromLatin1("\xc0\xaf")};
        QTest::newRow("tabs kept") << QByteArray("\t\tx\t\r\n") << QStringList{"\t\tx\t"};
    }
    void showsOneRowPerLine()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QStringList, shown);
        PointsTextBox box(PointsTextBox::Scrolling::Vertical);
        // Old text is set first so the test shows that a new text replaces every row.
        box.setPointsText("old\r\ntext\r\nfirst\r\n");
        const std::string kept = bytes.toStdString();
        box.setPointsText(kept);
        QCOMPARE(Lines(box), shown);
        QCOMPARE(box.model()->rowCount(), int(shown.size()));
        for (int row = 0; row < shown.size(); ++row)
            QCOMPARE(box.model()->index(row, 0).data().toString(), shown[row]);
        // The view is read-only: no edit triggers, and items are not flagged editable.
        QVERIFY(box.editTriggers() == QAbstractItemView::NoEditTriggers);
        QVERIFY(!(box.model()->flags(box.model()->index(0, 0)) & Qt::ItemIsEditable));
    }

    // A million lines are rows over an index of the bytes, not a laid-out text document. The
    // first lines are there at once and the event loop indexes the rest; whatever needs every
    // line (the last line's key, select all) indexes the rest at once.
    void millionLinesAreIndexedNotCopied()
    {
        std::string text;
        // Each line is at most 13 bytes ("999999\t96\tb\r\n"), so 20 MB holds a million lines
        // without reallocating.
        text.reserve(20'000'000);
        for (int i = 0; i < 1'000'000; ++i)
            text += std::to_string(i) + "\t" + std::to_string(i % 97) + "\tb\r\n";
        PointsTextBox box(PointsTextBox::Scrolling::Vertical);
        box.resize(160, 100);
        box.setPointsText(text);
        // Right after setting, only the first slice is indexed: more than 100 rows, but not all.
        QVERIFY(box.model()->rowCount() > 100);
        QVERIFY(box.model()->rowCount() < 1'000'000);
        // QTRY_COMPARE runs the event loop until indexing reaches every line.
        QTRY_COMPARE(box.model()->rowCount(), 1'000'000);
        QCOMPARE(box.line(999'999), QString("999999\t%1\tb").arg(999'999 % 97));
        QCOMPARE(box.line(0), QString("0\t0\tb"));
        // No QTextDocument child exists, so the text is never laid out as a document.
        QVERIFY(box.findChildren<QTextDocument*>().isEmpty());

        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        box.setPointsText(text);
        // End needs the last row, which per the comment above indexes the rest of the text at once
        // after the fresh setPointsText.
        QTest::keyClick(&box, Qt::Key_End);
        QCOMPARE(box.currentIndex().row(), 999'999);
        const QRect last = box.visualRect(box.currentIndex());
        // The last row must be fully inside the viewport, not cut off at the bottom.
        QVERIFY2(box.viewport()->rect().contains(last), qPrintable(QString("%1 %2").arg(last.top()).arg(last.bottom())));
        QCOMPARE(box.indexAt(last.center()).row(), 999'999);
        QTest::keyClick(&box, Qt::Key_PageUp);
        QTest::keyClick(&box, Qt::Key_PageUp);
        QTest::keyClick(&box, Qt::Key_Up);
        const int row = box.currentIndex().row();
        // With a 100-pixel-high box, two pages and one row up land between 10 and 30 rows above
        // the end.
        QVERIFY(row < 999'999 - 10 && row > 999'999 - 30);
        QVERIFY(box.viewport()->rect().contains(box.visualRect(box.currentIndex())));
        QTest::keyClick(&box, Qt::Key_Home);
        QCOMPARE(box.currentIndex().row(), 0);
        QCOMPARE(box.verticalScrollBar()->value(), 0);

        box.setPointsText(text);
        QTest::keySequence(&box, QKeySequence::SelectAll);
        // SelectAll gives a single range that reaches the last row, which again needs the whole
        // index.
        QCOMPARE(box.selectionModel()->selection().size(), 1);
        QCOMPARE(box.selectionModel()->selection().first().bottom(), 999'999);

        // A new text stops the indexing of the one it replaces.
        box.setPointsText(text);
        const std::string two = "a\r\nb\r\n";
        box.setPointsText(two);
        // Twenty rounds of events give any leftover indexing from the replaced text the chance to
        // run; the row count must stay 2.
        for (int i = 0; i < 20; ++i)
            QCoreApplication::processEvents();
        QCOMPARE(box.model()->rowCount(), 2);
    }

    // A long line shows its start and an ellipsis, cut on a character; copying gives all of it.
    void longLineIsCutForShowingOnly()
    {
        // The euro sign is three UTF-8 bytes, so a million of them make three million bytes.
        const std::string euro = "\xe2\x82\xac";
        std::string line;
        for (std::size_t i = 0; i < 1'000'000; ++i)
            line += euro;
        const std::string text = "short\r\n" + line + "\r\n";
        PointsTextBox box(PointsTextBox::Scrolling::Both);
        box.resize(200, 100);
        box.setPointsText(text);
        // kShownLineBytes / 3 whole euros are shown, so the cut never splits a character, and
        // U+2026 follows.
        const int shownEuros = int(PointsLineModel::kShownLineBytes / 3);
        QCOMPARE(box.line(1), QString(shownEuros, QChar(0x20AC)) + QChar(0x2026));
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        // Even the cut line is wider than the 200-pixel box, so there is a horizontal scroll
        // range.
        QVERIFY(box.horizontalScrollBar()->maximum() > 0);

        ClickRow(box, 1);
        box.copy();
        // Copying gives the full line of 1,000,000 characters, not the shown part.
        QCOMPARE(QGuiApplication::clipboard()->text().size(), 1'000'000);
    }

    void copiesSelectedLinesInOrder()
    {
        const std::string text = "zero\r\none\r\n\r\nthree\r\nfour\r\n";
        PointsTextBox box(PointsTextBox::Scrolling::Vertical);
        box.resize(160, 120);
        box.setPointsText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QClipboard& clipboard = *QGuiApplication::clipboard();

        // Picked out of order and across the empty line.
        ClickRow(box, 4);
        // Ctrl-clicks add rows 1 and 2 to row 4; the copy follows row order, joins with "\n" and
        // has no trailing break.
        ClickRow(box, 1, Qt::ControlModifier);
        ClickRow(box, 2, Qt::ControlModifier);
        QTest::keySequence(&box, QKeySequence::Copy);
        QCOMPARE(clipboard.text(), QString("one\n\nfour"));

        ClickRow(box, 3);
        // Shift-click from row 3 back to row 1 selects rows 1 to 3.
        ClickRow(box, 1, Qt::ShiftModifier);
        QTest::keySequence(&box, QKeySequence::Copy);
        QCOMPARE(clipboard.text(), QString("one\n\nthree"));

        // From the keyboard.
        QTest::keyClick(&box, Qt::Key_Home);
        // Rows 0 to 2 are selected; row 2 is empty, so the copy ends in "\n".
        QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(&box, Qt::Key_Down, Qt::ShiftModifier);
        QTest::keySequence(&box, QKeySequence::Copy);
        QCOMPARE(clipboard.text(), QString("zero\none\n"));

        QTest::keySequence(&box, QKeySequence::SelectAll);
        // The zero-delay timer fires inside the context menu's own event loop; it finds the
        // enabled "&Copy" action, triggers it and closes the menu.
        QTimer::singleShot(0, [] {
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            QVERIFY(menu);
            const QList<QAction*> actions = menu->actions();
            const auto copy = std::find_if(actions.begin(), actions.end(), [](QAction* a) { return a->text() == "&Copy"; });
            QVERIFY(copy != actions.end() && (*copy)->isEnabled());
            (*copy)->trigger();
            menu->close();
        });
        QContextMenuEvent menuEvent(QContextMenuEvent::Mouse, QPoint(10, 10), box.viewport()->mapToGlobal(QPoint(10, 10)));
        QApplication::sendEvent(box.viewport(), &menuEvent);
        // After SelectAll, the menu's Copy gives all five rows joined.
        QCOMPARE(clipboard.text(), QString("zero\none\n\nthree\nfour"));

        // A new text drops the selection: nothing is copied from it.
        box.setPointsText("x\r\n");
        // A marker on the clipboard shows that Copy with no selection writes nothing.
        clipboard.setText("before");
        QTest::keySequence(&box, QKeySequence::Copy);
        QCOMPARE(clipboard.text(), QString("before"));
    }

    // Painted, not assumed: each line centred, its columns on tab stops of eight average
    // characters, and a line wider than the box ended inside it.
    void linesCentredOnTabStops()
    {
        PointsTextBox box(PointsTextBox::Scrolling::Vertical);
        // A fixed font makes the row height and tab width known to the test.
        box.setFont(QFont("Arial", 12));
        box.resize(300, 120);
        const std::string text = "x\r\nx\tx\r\n" + std::string(500, 'W') + "\r\n";
        box.setPointsText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const auto band = [&](int row) { return box.visualRect(box.model()->index(row, 0)); };
        // Row height is the ceiling of the font's line height, and a row spans the whole viewport
        // width.
        QCOMPARE(band(0).height(), qCeil(QFontMetricsF(box.font()).height()));
        QCOMPARE(band(0).width(), box.viewport()->width());

        const QFontMetrics metrics(box.font());
        const auto [xLeft, xRight] = InkColumns(box, band(0));
        QVERIFY(xLeft >= 0);
        // The midpoint of the ink must lie within 2 pixels of the viewport centre.
        QVERIFY2(qAbs((xLeft + xRight) / 2 - box.viewport()->width() / 2) <= 2, qPrintable(QString::number(xLeft)));
        const auto [tabLeft, tabRight] = InkColumns(box, band(1));
        // "x\tx" inks one tab stop plus one "x" wide, where a tab stop is 8 average character
        // widths, within 2 pixels.
        const int tabStop = 8 * metrics.averageCharWidth();
        QVERIFY2(qAbs((tabRight - tabLeft + 1) - (tabStop + (xRight - xLeft + 1))) <= 2,
                 qPrintable(QString("%1..%2, tab stop %3").arg(tabLeft).arg(tabRight).arg(tabStop)));
        const auto [wideLeft, wideRight] = InkColumns(box, band(2));
        // The 500-W line starts near the left edge and its ink stops at least 2 pixels short of
        // the right edge.
        QVERIFY(wideLeft >= 0 && wideLeft < 10);
        QVERIFY(wideRight < box.viewport()->width() - 2);

        // The rows follow a new font.
        box.setFont(QFont("Arial", 24));
        // Row height follows a font change without setting the text again.
        QCOMPARE(band(0).height(), qCeil(QFontMetricsF(box.font()).height()));
    }

    // A screen reader meets a list whose items read the lines.
    void screenReadersReadTheLines()
    {
        PointsTextBox box(PointsTextBox::Scrolling::Vertical);
        box.setAccessibleName("Points");
        const std::string text = "1\t2\ti\r\n3\t4\tb\r\n";
        box.setPointsText(text);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        QAccessibleInterface* list = QAccessible::queryAccessibleInterface(&box);
        QVERIFY(list);
        QCOMPARE(list->role(), QAccessible::List);
        QCOMPARE(list->text(QAccessible::Name), QString("Points"));
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(1)->role(), QAccessible::ListItem);
        QCOMPARE(list->child(1)->text(QAccessible::Name), QString("3\t4\tb"));
        // The accessible item's global rect centre matches the row's rect mapped to global
        // coordinates.
        QCOMPARE(list->child(1)->rect().center(), box.viewport()->mapToGlobal(box.visualRect(box.model()->index(1, 0)).center()));
    }

    // A preview is as wide as its widest line, wherever that line is, and only for its own text.
    void previewScrollsToItsWidestLine()
    {
        PointsTextBox box(PointsTextBox::Scrolling::Both);
        box.resize(200, 100);
        box.show();
        QVERIFY(QTest::qWaitForWindowExposed(&box));
        const std::string wide = "1\r\n" + std::string(200, 'W') + "\r\n2\r\n";
        box.setPointsText(wide);
        // The scroll range grows to cover the 200-W line, more than 150 W wider than nothing.
        QTRY_VERIFY(box.horizontalScrollBar()->maximum() > QFontMetrics(box.font()).horizontalAdvance(QString(150, 'W')));
        // Short lines centred in what the box shows, the wide one from its start.
        const auto band = [&](int row) { return box.visualRect(box.model()->index(row, 0)).intersected(box.viewport()->rect()); };
        const auto [shortLeft, shortRight] = InkColumns(box, band(0));
        QVERIFY2(qAbs((shortLeft + shortRight) / 2 - box.viewport()->width() / 2) <= 2, qPrintable(QString::number(shortLeft)));
        QVERIFY(InkColumns(box, band(1)).first < 10);
        const std::string narrow = "1\r\n2\r\n";
        box.setPointsText(narrow);
        // Narrow text resets the range to 0, so the previous text's width is not kept.
        QTRY_COMPARE(box.horizontalScrollBar()->maximum(), 0);

        // Found only after the first slice, once the event loop has indexed that far.
        std::string wideAtTheEnd;
        // Lines are added until the text passes kFirstSliceBytes, so the wide line lies beyond the
        // first slice.
        while (wideAtTheEnd.size() <= PointsLineModel::kFirstSliceBytes)
            wideAtTheEnd += "1\t2\ti\r\n";
        wideAtTheEnd += std::string(200, 'W') + "\r\n";
        box.setPointsText(wideAtTheEnd);
        // Right after the text is set, the wide line is not yet indexed, so there is no scroll
        // range yet.
        QCOMPARE(box.horizontalScrollBar()->maximum(), 0);
        QTRY_VERIFY(box.horizontalScrollBar()->maximum() > QFontMetrics(box.font()).horizontalAdvance(QString(150, 'W')));
    }
};

QTEST_MAIN(PointsTextBoxTest)
#include "test_points_text_box.moc"
