#pragma once
// The "File Open" and "File Merge" windows: the file lists, a preview of the lines read, the
// count of lines read, the "Shear data" choice and the button that hands the text to the main
// window (or to the shear data). The windows only show and report; the file windows' controller
// reads and accepts.

#include <QWidget>

#include <filesystem>
#include <string>

class QCheckBox;
class QLineEdit;
class QPushButton;

namespace tq {

class FileChooser;
class PointsTextBox;

class FileReadWindow : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Open, Merge };

    FileReadWindow(Kind kind, const QString& startDirectory);

    Kind kind() const { return kind_; }
    FileChooser& chooser() const { return *chooser_; }
    PointsTextBox& preview() const { return *preview_; }
    // Shows `lines` in the preview box; the window keeps them, since the box only reads them.
    void setPreview(std::string lines);
    QLineEdit& countBox() const { return *count_; }
    QPushButton& acceptButton() const { return *accept_; }
    // Ticked: the file is direct-shear tests, read into the shear data instead of the points.
    QCheckBox& shearDataBox() const { return *shearData_; }
    bool readsShearData() const;

signals:
    // A file of the list was clicked; its exact path.
    void fileClicked(const std::filesystem::path& path);
    void acceptClicked();
    void shearDataToggled();
    // The user closed the window with its close box; it deletes itself afterwards.
    void closedByUser();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    Kind kind_;
    FileChooser* chooser_;
    PointsTextBox* preview_;
    std::string previewLines_;
    QLineEdit* count_;
    QPushButton* accept_;
    QCheckBox* shearData_;
};

} // namespace tq
