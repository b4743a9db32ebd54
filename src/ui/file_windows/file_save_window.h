#pragma once
// The "File Save" window: the file lists, the box with the path to write and the "Shear data"
// choice, which writes the shear data instead of the points. The path box
// follows the lists (a file click gives the file's path, a directory change the directory with a
// separator, a drive change the directory without one) and can be typed into freely.

#include <QWidget>

#include <filesystem>
#include <variant>

class QCheckBox;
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
    QCheckBox& shearDataBox() const { return *shearData_; }
    bool savesShearData() const;

    // The file the path box names, empty while the box is. A relative name is taken in the
    // directory the lists show, and the parts that came from the lists are the exact names they
    // stand for, also where the box can only show them with replacement characters. Any other
    // part that names no file exactly (a replacement character typed or left after an edit) is
    // refused with its reason rather than written under another name.
    std::variant<std::filesystem::path, QString> pathToWrite() const;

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
    QCheckBox* shearData_;
    QString clickedText_;
    std::filesystem::path clickedPath_;
};

} // namespace tq
