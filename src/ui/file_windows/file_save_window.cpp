/*
 * Builds the File Save window from a FileChooser, a path box, the Save button and the Shear data
 * box, and keeps the path box following the chooser's signals. A file click records both the text
 * it puts in the box and the exact path behind it. pathToWrite returns that exact path only while
 * the box still reads the same text. Otherwise it turns the typed text back into a path, taking it
 * in the chooser's directory where it is relative or starts with that directory.
 */
#include "ui/file_windows/file_save_window.h"

#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_windows_style.h"
#include "render/native_path.h"
#include "ui/common/window_layout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>

namespace tq {

FileSaveWindow::FileSaveWindow(const QString& startDirectory) : QWidget(nullptr, Qt::Window)
{
    setObjectName("frmFileSave");
    SetUpFileWindow(*this, "File Save", QSize(UnitsToPixels(6510), UnitsToPixels(4815)));

    chooser_ = new FileChooser(this, startDirectory);
    chooser_->driveList()->setGeometry(UnitsRect(240, 245, 2895, 330));
    chooser_->directoryList()->setGeometry(UnitsRect(240, 760, 2895, 2490));
    chooser_->fileList()->setGeometry(UnitsRect(3360, 240, 2895, 3030));
    chooser_->hiddenFilesBox()->setGeometry(UnitsRect(240, 4080, 2040, 495));

    path_ = new QLineEdit(this);
    path_->setObjectName("txtFileSaveName");
    path_->setAccessibleName("File name");
    path_->setGeometry(UnitsRect(240, 3480, 6015, 315));
    // A long path scrolls in the box; the whole of it is a hover away.
    connect(path_, &QLineEdit::textChanged, path_, [this](const QString& text) {
        path_->setToolTip(text);
        path_->setAccessibleDescription(text);
    });

    save_ = new QPushButton("Save File", this);
    save_->setObjectName("cmdFileSave");
    save_->setAccessibleName(save_->text());
    save_->setFont(ArialFont(9.75, true));
    save_->setGeometry(UnitsRect(2400, 4080, 1695, 495));
    shearData_ = AddShearDataBox(*this, QRect(4320, 4080, 1935, 495),
                                 "Write the shear data (the direct-shear tests) instead of the points");

    // The chooser has already read its start directory, so the box starts out naming it.
    path_->setText(JoinedPath(chooser_->directory(), chooser_->selectedFileName()));
    connect(chooser_, &FileChooser::fileClicked, this,
            [this](const QString& name, const std::filesystem::path& path) {
                // The exact path is kept next to the text it was shown as, since the text alone
                // may not name the file.
                clickedText_ = JoinedPath(chooser_->directory(), name);
                clickedPath_ = path;
                path_->setText(clickedText_);
            });
    connect(chooser_, &FileChooser::directoryChanged, this,
            [this] { path_->setText(JoinedPath(chooser_->directory(), {})); });
    // Follows directoryChanged, which chooseDrive always emits first, so after a drive change the
    // box ends up without the separator.
    connect(chooser_, &FileChooser::driveChanged, this, [this] { path_->setText(chooser_->directory()); });
    connect(save_, &QPushButton::clicked, this, &FileSaveWindow::saveClicked);
}

bool FileSaveWindow::savesShearData() const
{
    return shearData_->isChecked();
}

std::variant<std::filesystem::path, QString> FileSaveWindow::pathToWrite() const
{
    // Both sides are compared in '/' form, so typed native separators still match.
    const QString typed = QDir::fromNativeSeparators(path_->text());
    if (typed.isEmpty())
        return std::filesystem::path();
    if (!clickedText_.isEmpty() && typed == QDir::fromNativeSeparators(clickedText_))
        return clickedPath_;
    const QString directory = QDir::fromNativeSeparators(chooser_->directory());
    const QString prefix = QDir::fromNativeSeparators(JoinedPath(directory, {}));
    std::filesystem::path path;
    // For a directory of "/srv/charts": typing "/srv/charts" gives the chooser's exact path;
    // "/srv/charts/new.txt" and "new.txt" both give the exact directory / "new.txt"; "/tmp/x.txt"
    // is converted as typed.
    if (typed == directory) {
        path = chooser_->directoryPath();
    } else {
        const bool inDirectory = typed.startsWith(prefix) || QDir::isRelativePath(typed);
        const QString rest = typed.startsWith(prefix) ? typed.mid(prefix.size()) : typed;
        const auto name = ToFileSystemPath(rest);
        // Text that names no file exactly returns its reason instead of a path.
        if (const QString* refusal = std::get_if<QString>(&name))
            return *refusal;
        const auto& exact = std::get<std::filesystem::path>(name);
        path = inDirectory ? chooser_->directoryPath() / exact : exact;
    }
    // A directory change leaves "/srv/charts/" in the box; that gives rest "", then
    // "/srv/charts/", and parent_path trims it to "/srv/charts".
    path = path.lexically_normal();
    if (!path.has_filename() && path.has_relative_path())
        path = path.parent_path();
    return path;
}

void FileSaveWindow::closeEvent(QCloseEvent* event)
{
    // Accepting lets the close go ahead; the controller hears of it through closedByUser.
    event->accept();
    emit closedByUser();
}

} // namespace tq
