#pragma once
// The chained drive list, directory list and file list of the file windows. Choosing a volume
// moves the directory list to the directory last used on it; choosing a directory lists its
// points files ("*.txt", "*.dat", any case). The widgets are children of the window, which
// places them.
//
// The lists are read from the file system's own names, so a name that is not valid in its
// encoding is still listed (shown with replacement characters) and each item keeps the exact
// path it stands for.

#include <QComboBox>
#include <QListWidget>
#include <QObject>
#include <QTreeWidget>

#include <filesystem>
#include <map>

class QCheckBox;

namespace tq {

// A file list that reports the item chosen by a click, by moving to it with the keyboard, or by
// Enter.
class FileList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void fileChosen(QListWidgetItem* item);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

class FileChooser : public QObject {
    Q_OBJECT
public:
    FileChooser(QWidget* window, const QString& startDirectory);

    QComboBox* driveList() const { return drives_; }
    QTreeWidget* directoryList() const { return directories_; }
    FileList* fileList() const { return files_; }
    // "Show hidden files"; Ctrl+H in the window toggles it too.
    QCheckBox* hiddenFilesBox() const { return hidden_; }

    // The directory the file list shows, as shown, with the platform's separators.
    QString directory() const;
    // The same directory as the file system names it.
    const std::filesystem::path& directoryPath() const { return directory_; }
    // The selected file's name as shown, empty while none is selected.
    QString selectedFileName() const;

    // Moves all three lists to `directory` and reports directoryChanged.
    void setDirectory(const QString& directory);
    void setDirectory(const std::filesystem::path& directory);
    // Lists the volume at `rootPath` as the lists would after the user chose it. Choosing the
    // volume already shown changes nothing.
    void chooseDrive(const QString& rootPath);
    // Reads the volumes, the directory and its files again, staying where the lists are.
    void refresh();

signals:
    void driveChanged();
    void directoryChanged();
    // A file of the list was chosen: its name as shown and its exact path.
    void fileClicked(const QString& shownName, const std::filesystem::path& path);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void chooseFile(const QListWidgetItem* item);
    void fillDrives();
    void showDrive(const QString& rootPath);
    void fillDirectories();
    void fillFiles();
    void keepCurrentDirectoryInView();

    QComboBox* drives_;
    QTreeWidget* directories_;
    FileList* files_;
    QCheckBox* hidden_;
    std::filesystem::path directory_; // absolute and normal, no trailing separator but at a root
    QString root_;
    std::map<QString, std::filesystem::path> lastDirectoryOnDrive_;
};

} // namespace tq
