#pragma once
// The "File Save" window: the file lists and the box with the path to write. The path box
// follows the lists (a file click gives the file's path, a directory change the directory with a
// separator, a drive change the directory without one) and can be typed into freely.

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace tq {

class FileChooser;

class FileSaveWindow : public QWidget {
    Q_OBJECT
public:
    explicit FileSaveWindow(const QString& startDirectory);

    FileChooser& chooser() const { return *chooser_; }
    QLineEdit& pathBox() const { return *path_; }
    QPushButton& saveButton() const { return *save_; }

signals:
    void saveClicked();
    // The user closed the window with its close box; it deletes itself afterwards.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    FileChooser* chooser_;
    QLineEdit* path_;
    QPushButton* save_;
};

} // namespace tq
