#pragma once
// The chained drive list, directory list and file list of the file windows. Choosing a volume
// moves the directory list to the directory last used on it; choosing a directory lists its
// points files ("*.txt", "*.dat", any case). The three widgets are children of the window, which
// places them.

#include <QComboBox>
#include <QHash>
#include <QListWidget>
#include <QObject>
#include <QTreeWidget>

namespace tq {

// A file list that reports the file chosen by a click, by moving to it with the keyboard, or by
// Enter.
class FileList : public QListWidget {
    Q_OBJECT
public:
    using QListWidget::QListWidget;

signals:
    void fileChosen(const QString& fileName);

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

    // The directory the file list shows, with the platform's separators.
    QString directory() const;
    // The selected file's name, empty while none is selected.
    QString selectedFileName() const;

    // Moves all three lists to `directory` and reports directoryChanged.
    void setDirectory(const QString& directory);
    // Lists the volume at `rootPath` as the lists would after the user chose it.
    void chooseDrive(const QString& rootPath);

signals:
    void driveChanged();
    void directoryChanged();
    void fileClicked(const QString& fileName);

private:
    void fillDrives();
    void showDrive(const QString& rootPath);
    void fillDirectories();
    void fillFiles();

    QComboBox* drives_;
    QTreeWidget* directories_;
    FileList* files_;
    QString directory_; // absolute, with '/' separators
    QHash<QString, QString> lastDirectoryOnDrive_;
};

} // namespace tq
