#pragma once
// File, "Import table…": takes a laboratory's table (CSV, TSV, semicolon-separated, in UTF-8 or
// Latin-1) into the points text. The window guesses how the table is written and shows the
// first rows under that guess; the user corrects the separator, decimal mark, header row, unit
// or what a column holds, then imports, replacing the points or appending to them. It stays
// open beside the main window, so several tables can be taken in one after another.

#include "core/points/table_import.h"
#include "ui/common/background_work.h"

#include <QWidget>

#include <cstddef>
#include <filesystem>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace tq {

class ChartDocument;
class MessageSink;

class ImportTableWindow : public QWidget {
    Q_OBJECT
public:
    // The preview shows this many rows of the table, and at most this many columns; the
    // columns beyond are ignored.
    static constexpr int kPreviewRows = 20;
    static constexpr std::size_t kPreviewColumns = 100;

    ImportTableWindow(ChartDocument& document, MessageSink& messages, QWidget* owner);

    // Shows the owner's window, creating it on first use. Closing it only hides it.
    static ImportTableWindow* ShowFor(QWidget* owner, ChartDocument& document, MessageSink& messages);

    // Reads the table at `path` and shows it under the layout guessed for it, as choosing it
    // with "Browse…" does. False, after a message, when the file could not be read; the
    // window then keeps the table it had. The guess and the preview of a large table are made
    // in the background (guessText() says so meanwhile, and "Import" waits); a newer file or
    // separator takes the place of one still being guessed.
    bool loadFile(const QString& path);
    BackgroundWork& guessWork() { return guessWork_; }

    QLineEdit* pathBox() const { return path_; }
    QPushButton* browseButton() const { return browse_; }
    QComboBox* separatorList() const { return separator_; }     // Comma, Semicolon, Tab
    QComboBox* decimalMarkList() const { return decimalMark_; } // Point, Comma
    QCheckBox* headerBox() const { return header_; }
    // "Header: kPa" (the units the header gives, the chart's where it gives none), then MPa, kPa,
    // GPa, psi and ksi.
    QComboBox* unitList() const { return unit_; }
    QTableWidget* preview() const { return preview_; }
    // One list per column of the preview, left to right: σ1, σ3, type, ignore.
    const std::vector<QComboBox*>& columnLists() const { return columnLists_; }
    QRadioButton* replaceButton() const { return replace_; }
    QRadioButton* appendButton() const { return append_; }
    QPushButton* importButton() const { return import_; }
    QPushButton* closeButton() const { return close_; }
    // "Imported N rows, skipped M" after an import, and the lines passed over as titles
    // ("Line 1 is not part of the table"); empty before.
    QLabel* resultText() const { return result_; }
    // Where the guess put the stresses and the type: "Guessed: σ1 in column 3, σ3 in column 2,
    // no type column"; empty before a table was read.
    QLabel* guessText() const { return guess_; }

    // The layout as the controls set it.
    TableLayout layout() const;
    // The unit chosen in the list; nothing while it follows the header.
    std::optional<StressUnit> chosenUnit() const;

private:
    void buildControls();
    void browse();
    // The layout guessed for the table, for `separator` where one was chosen, with the rows the
    // preview shows split by it.
    struct Guess {
        TableLayout layout;
        std::vector<TableRow> rows;
    };
    static Guess Guessed(const std::string& text, std::optional<char> separator);
    // Guesses in the background, then shows the guess.
    void guess(std::optional<char> separator);
    // Puts `layout` into the controls and the rows into the preview.
    void showLayout(const TableLayout& layout, const std::vector<TableRow>& rows);
    void separatorChosen();
    // A column's list changed: the header and titles follow where the stresses now stand.
    void columnChosen();
    void fillPreview(const TableLayout& layout, const std::vector<TableRow>& rows);
    void showGuess(const TableLayout& layout);
    void markHeaderRow();
    void showHeaderUnits();
    void importRows();

    ChartDocument& document_;
    MessageSink& messages_;
    // The table's text in UTF-8, shared with a guess running in the background.
    std::shared_ptr<const std::string> text_ = std::make_shared<const std::string>();
    std::filesystem::path file_; // the table's file, empty until one was read
    std::size_t titleRows_ = 0;  // the layout's titles, which no control shows
    // For each row of the preview, whether it counts as a row of the table (it holds something
    // and its quotes close), as the import counts them.
    std::vector<bool> tableRows_;

    QLineEdit* path_ = nullptr;
    QPushButton* browse_ = nullptr;
    QComboBox* separator_ = nullptr;
    QComboBox* decimalMark_ = nullptr;
    QCheckBox* header_ = nullptr;
    QComboBox* unit_ = nullptr;
    QTableWidget* preview_ = nullptr;
    std::vector<QComboBox*> columnLists_;
    QRadioButton* replace_ = nullptr;
    QRadioButton* append_ = nullptr;
    QPushButton* import_ = nullptr;
    QPushButton* close_ = nullptr;
    QLabel* result_ = nullptr;
    QLabel* guess_ = nullptr;
    BackgroundWork guessWork_;
};

// Puts "Import table…" (Ctrl+I) into `menu`; it opens the window of `owner`.
void AddImportTableItem(QMenu& menu, ChartDocument& document, MessageSink& messages, QWidget* owner);

} // namespace tq
