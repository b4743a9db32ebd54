// File, "Import table…" driven as a user would: the menu, the lists, the check box, the buttons.

#include "main_window_fixture.h"
#include "ui/file_windows/import_table_window.h"

#include <QCheckBox>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QSemaphore>
#include <QTableWidget>
#include <QTimer>

#include <algorithm>
#include <atomic>

using namespace tq;

namespace {

// Builds the path of a table file in the tables folder under the fixture directory that
// TQ_FIXTURES names.
QString Table(const char* name) { return QString(TQ_FIXTURES) + "/tables/" + name; }

// Reads each column list's current text in column order, so a whole guess or choice can be
// compared in one step, such as {"σ1", "σ3", "type"} for a three-column table.
QStringList ColumnChoices(const ImportTableWindow& window)
{
    QStringList choices;
    for (const QComboBox* list : window.columnLists())
        choices << list->currentText();
    return choices;
}

ImportTableWindow* OpenFromMenu(MainWindowFixture& f)
{
    QMenu* file = f.window->menuBar()->actions().first()->menu();
    QAction* item = file->findChild<QAction*>("mnuImportTable");
    if (!item || item->text() != QString::fromUtf8("Import table…") || item->shortcut() != QKeySequence(Qt::CTRL | Qt::Key_I))
        return nullptr;
    item->trigger();
    return f.window->findChild<ImportTableWindow*>();
}

} // namespace

class ImportTableWindowTest : public QObject {
    Q_OBJECT
private slots:
    // Points are opened first so that Append can be checked against the text that was already
    // there.
    void appendsTheColumnsAsChosen()
    {
        MainWindowFixture f;
        QVERIFY(f.window->document().openFile(QString(TQ_FIXTURES "/crlf.txt").toStdString()));
        const std::string before = f.window->document().pointsText();
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window && window->isVisible());
        QVERIFY(!window->isModal());
        QVERIFY(!window->importButton()->isEnabled());

        QVERIFY(window->loadFile(Table("no_header.tsv")));
        QCOMPARE(window->pathBox()->text(), Table("no_header.tsv"));
        QCOMPARE(window->separatorList()->currentText(), QString("Tab"));
        QCOMPARE(window->decimalMarkList()->currentText(), QString("Point"));
        QVERIFY(!window->headerBox()->isChecked());
        QVERIFY(window->replaceButton()->isChecked());
        QCOMPARE(ColumnChoices(*window), (QStringList{"σ1", "σ3", "type"}));
        // The preview has one row more than the file's three lines, and row 1 onwards holds the
        // lines in order, so row 2 is the second line.
        QCOMPARE(window->preview()->rowCount(), 1 + 3);
        QCOMPARE(window->preview()->item(2, 0)->text(), QString("131.25"));

        // This lab wrote sigma-3 first after all, and its types mean nothing here.
        window->columnLists()[0]->setCurrentIndex(1);
        // In each column list, entry 0 is σ1, entry 1 is σ3 and entry 3 is ignore, as the mapping
        // in columnsChosenDecideTheHeader also shows.
        window->columnLists()[1]->setCurrentIndex(0);
        window->columnLists()[2]->setCurrentIndex(3);
        // Replace is the default choice, so Append has to be clicked before Import for the rows to
        // follow the existing points.
        QTest::mouseClick(window->appendButton(), Qt::LeftButton);
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        // Each row is written as σ1, σ3, type with CRLF endings. The second column, chosen as σ1,
        // comes first, and every row gets type "o" because the type column is ignored.
        QCOMPARE(f.window->document().pointsText(), before + "0\t102.5\to\r\n5\t131.25\to\r\n10\t158\to\r\n");
        QCOMPARE(window->resultText()->text(), QString("Imported 3 rows, skipped 0"));
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
    }

    void replacesWithTheUnitAndHeaderSet()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        // The semicolon separator, the comma decimal mark and the header row are all guessed from
        // the file, and the header row shows in bold.
        QVERIFY(window->loadFile(Table("decimal_comma.csv")));
        QCOMPARE(window->separatorList()->currentText(), QString("Semicolon"));
        QCOMPARE(window->decimalMarkList()->currentText(), QString("Comma"));
        QVERIFY(window->headerBox()->isChecked());
        QVERIFY(window->preview()->item(1, 0)->font().bold());

        // Taken as kPa, and the header row as a row, which is then skipped with "12.5".
        window->unitList()->setCurrentIndex(window->unitList()->findText("kPa"));
        QTest::mouseClick(window->headerBox(), Qt::LeftButton);
        QVERIFY(!window->preview()->item(1, 0)->font().bold());
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        // In kPa, 102.5 becomes 0.1025. Because Replace is left chosen, the points label becomes
        // the table's path.
        QCOMPARE(f.window->document().pointsText(), std::string("0.1025\t0\ti\r\n0.1312\t0.005\ti\r\n0.15\t0.01\tb\r\n"));
        QCOMPARE(f.window->document().pointsLabel(), std::filesystem::path(Table("decimal_comma.csv").toStdString()));
        QCOMPARE(window->resultText()->text(), QString("Imported 3 rows, skipped 2"));
    }

    // The unit list follows the header until a unit is chosen from it, and says what it found.
    void unitOfTheHeaderUnlessChosen()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        // Entry 0 of the unit list stands for the header's unit and is the default before any
        // table is loaded.
        QCOMPARE(window->unitList()->currentIndex(), 0);
        QVERIFY(window->loadFile(Table("kpa_header.csv")));
        QCOMPARE(ColumnChoices(*window), (QStringList{"ignore", "σ1", "σ3", "type"}));
        QCOMPARE(window->unitList()->currentText(), QString("Header: kPa"));
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        QCOMPARE(f.window->document().pointsText(), std::string("142\t0\ti\r\n160.5\t5\tb\r\n178.2505\t10\tb\r\n196\t15\tf\r\n"));

        // The names of other columns give no unit; without a header row there is none either.
        window->columnLists()[2]->setCurrentIndex(3);
        window->columnLists()[0]->setCurrentIndex(1);
        QCOMPARE(window->unitList()->currentText(), QString("Header: kPa"));
        // Once σ1's column is ignored, no stress column names a unit, so the entry reports none
        // and falls back to MPa.
        window->columnLists()[1]->setCurrentIndex(3);
        QCOMPARE(window->unitList()->currentText(), QString("Header: none, MPa"));
        window->columnLists()[1]->setCurrentIndex(0);
        QCOMPARE(window->unitList()->currentText(), QString("Header: kPa"));
        QTest::mouseClick(window->headerBox(), Qt::LeftButton);
        QCOMPARE(window->unitList()->currentText(), QString("Header: none, MPa"));

        // A unit chosen holds for the next table too.
        MainWindowFixture::choose(window->unitList(), "psi");
        QVERIFY(window->loadFile(Table("kpa_header.csv")));
        QCOMPARE(window->unitList()->currentText(), QString("psi"));
        QCOMPARE(window->unitList()->itemText(0), QString("Header: kPa"));
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        QVERIFY(f.window->document().pointsText().starts_with("979.0555\t0\ti\r\n"));
    }

    void separatorChangeSplitsAndGuessesAgain()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QVERIFY(window->loadFile(Table("sigma3_first.csv")));
        QCOMPARE(ColumnChoices(*window), (QStringList{"ignore", "σ3", "σ1", "type"}));

        // With semicolons, the comma table is one column of whole lines, and since commas no
        // longer split it, they are guessed as the decimal mark.
        MainWindowFixture::choose(window->separatorList(), "Semicolon");
        QCOMPARE(window->preview()->columnCount(), 1);
        QCOMPARE(window->preview()->item(2, 0)->text(), QString("G1,0,102.5,i"));
        QCOMPARE(window->decimalMarkList()->currentText(), QString("Comma"));

        // Setting the index directly re-splits the table just as choosing does, and going back to
        // Comma restores the column guess and the Point mark.
        window->separatorList()->setCurrentIndex(window->separatorList()->findText("Comma"));
        QCOMPARE(ColumnChoices(*window), (QStringList{"ignore", "σ3", "σ1", "type"}));
        QCOMPARE(window->decimalMarkList()->currentText(), QString("Point"));
        QCOMPARE(window->preview()->item(2, 3)->text(), QString("i"));
    }

    // A guess that takes long leaves the window answering: held on its thread by the seam, the
    // window says it is reading and "Import" waits; a separator chosen meanwhile takes the guess's
    // place, and only its preview is shown.
    void slowGuessLeavesTheWindowAnswering()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        // The gate runs on the guess's thread. Its first run waits on gates[0] and every later run
        // waits on gates[1], which is why started is atomic.
        QSemaphore gates[2];
        std::atomic<int> started = 0;
        window->guessWork().setGate([&] { gates[std::min(started++, 1)].acquire(); });
        QVERIFY(window->loadFile(Table("sigma3_first.csv")));
        QCOMPARE(window->guessText()->text(), QString::fromUtf8("Reading the table…"));
        QVERIFY(!window->importButton()->isEnabled());
        QCOMPARE(window->preview()->columnCount(), 0);
        bool answered = false;
        // The timer only fires if the event loop still runs while the guess is held.
        QTimer::singleShot(0, window, [&answered] { answered = true; });
        QTRY_VERIFY_WITH_TIMEOUT(answered, 1000);

        MainWindowFixture::choose(window->separatorList(), "Semicolon");
        // Choosing a separator starts a second guess, and the test waits until both guesses are
        // held.
        QTRY_COMPARE(started.load(), 2);
        // The first, now stale guess is let go; after 100 ms the preview is still empty, so its
        // result is never shown.
        gates[0].release();
        QTest::qWait(100);
        QCOMPARE(window->preview()->columnCount(), 0);
        // Only the second guess's result reaches the preview, as a single column of lines split on
        // semicolons.
        gates[1].release();
        QTRY_VERIFY(window->importButton()->isEnabled());
        QCOMPARE(window->preview()->columnCount(), 1);
        QCOMPARE(window->preview()->item(2, 0)->text(), QString("G1,0,102.5,i"));
    }

    // A title above the header is shown apart and said after the import; the guess is said.
    void titleIsNotPartOfTheTable()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QCOMPARE(window->guessText()->text(), QString());
        QVERIFY(window->loadFile(Table("title.csv")));
        // Columns are counted from 1 in the guess text, and σ1 comes first even though σ3 lies
        // left of it.
        QCOMPARE(window->guessText()->text(), QString("Guessed: σ1 in column 3, σ3 in column 2, type in column 4"));
        QCOMPARE(ColumnChoices(*window), (QStringList{"ignore", "σ3", "σ1", "type"}));
        QVERIFY(window->headerBox()->isChecked());
        // Row 1 of the preview is line 1, the title; line 2 is the header.
        QCOMPARE(window->preview()->verticalHeaderItem(1)->text(), QString("1"));
        // The title line is set apart by italics and a tooltip, the header line below it is bold,
        // and data lines are neither.
        QVERIFY(window->preview()->item(1, 0)->font().italic());
        QCOMPARE(window->preview()->item(1, 0)->toolTip(), QString("Not part of the table"));
        QVERIFY(!window->preview()->item(1, 0)->font().bold());
        QVERIFY(window->preview()->item(2, 0)->font().bold());
        QVERIFY(!window->preview()->item(3, 0)->font().bold() && !window->preview()->item(3, 0)->font().italic());
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        QCOMPARE(f.window->document().pointsText(), std::string("102.5\t0\ti\r\n131.25\t5\ti\r\n158\t10\tb\r\n"));
        // The title's line number is added to the result after the counts.
        QCOMPARE(window->resultText()->text(), QString("Imported 3 rows, skipped 0. Line 1 is not part of the table"));
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
    }

    // The lists decide the header: where they put the stresses, the first row holds numbers.
    void columnsChosenDecideTheHeader()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QVERIFY(window->loadFile(Table("headerless_columns.csv")));
        // The stresses now go to columns 2 and 3, whose first row holds numbers, so the header box
        // clears itself and the first row loses its bold.
        QVERIFY(window->headerBox()->isChecked()); // words in the first two columns
        // ignore, type, σ1, σ3
        for (const auto& [column, entry] : {std::pair{0, 3}, std::pair{1, 2}, std::pair{2, 0}, std::pair{3, 1}})
            window->columnLists()[column]->setCurrentIndex(entry);
        QCOMPARE(ColumnChoices(*window), (QStringList{"ignore", "type", "σ1", "σ3"}));
        QVERIFY(!window->headerBox()->isChecked());
        QVERIFY(!window->preview()->item(1, 0)->font().bold());
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        QCOMPARE(f.window->document().pointsText(), std::string("102.5\t0\ti\r\n131.25\t5\ti\r\n158\t10\tb\r\n"));
        QCOMPARE(window->resultText()->text(), QString("Imported 3 rows, skipped 0"));
    }

    void strayQuoteIsSaidAndCostsOneRow()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QVERIFY(window->loadFile(Table("stray_quote.csv")));
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        // The unclosed quote costs one row: 1000 rows are kept, and the points still end with the
        // row checked below.
        QCOMPARE(window->resultText()->text(), QString("Imported 1000 rows, skipped 1"));
        QCOMPARE(f.messages.shown,
                 (QList<QPair<QString, QString>>{
                     {"The table " + Table("stray_quote.csv") + " has a quote opened at line 501 that is never closed",
                      "Import table"}}));
        QVERIFY(f.window->document().pointsText().ends_with("1101\t1\tb\r\n"));
    }

    // Control characters in a type are dropped, so the points saved from an import open again.
    void controlCharactersSaveAndReopen()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QVERIFY(window->loadFile(Table("control_type.csv")));
        // A control character in a type would otherwise be written into the saved file. Saving,
        // clearing and reopening has to give back exactly the imported text, with no message.
        QTest::mouseClick(window->importButton(), Qt::LeftButton);
        ChartDocument& document = f.window->document();
        const std::string imported = document.pointsText();
        QCOMPARE(imported, std::string("100\t0\ti\r\n150\t10\tb\r\n170\t15\tf\r\n"));
        QTemporaryDir dir;
        const std::filesystem::path saved = dir.filePath("points.txt").toStdString();
        QVERIFY(document.savePoints(saved));
        document.clearPoints();
        QVERIFY(document.openFile(saved));
        QCOMPARE(document.pointsText(), imported);
        QCOMPARE(f.messages.shown, (QList<QPair<QString, QString>>{}));
    }

    void unreadableFileIsSaidAndTheTableKept()
    {
        MainWindowFixture f;
        ImportTableWindow* window = OpenFromMenu(f);
        QVERIFY(window);
        QVERIFY(window->loadFile(Table("kpa.csv")));
        const QString missing = Table("no such table.csv");
        // A failed load leaves the earlier table and its path in place and reports why, in words
        // that differ for a missing file and for a directory.
        QVERIFY(!window->loadFile(missing));
        QCOMPARE(f.messages.shown,
                 (QList<QPair<QString, QString>>{{"The file " + missing + " could not be read: no such file", "Import table"}}));
        QCOMPARE(window->pathBox()->text(), Table("kpa.csv"));
        QVERIFY(!window->loadFile(QString(TQ_FIXTURES)));
        QCOMPARE(f.messages.last().first, "The file " + QString(TQ_FIXTURES) + " could not be read: is a directory");
    }
};

QTEST_MAIN(ImportTableWindowTest)
#include "test_import_table_window.moc"
