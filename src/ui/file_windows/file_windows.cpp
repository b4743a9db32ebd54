#include "ui/file_windows/file_windows.h"

#include "ui/common/message_seam.h"
#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_save_window.h"
#include "render/native_path.h"
#include "ui/file_windows/points_host.h"
#include "ui/file_windows/points_text_box.h"
#include "render/atomic_write.h"

#include <QLineEdit>

namespace tq {

namespace {
const QString kNoFileChosenText = "File not properly selected, click on data file !";
const QString kNoFileChosenTitle = "Select file";
const QString kNoSaveNameText = "Select a file name !";
const QString kNoSaveNameTitle = "Select file name";
const QString kSaveErrorTitle = "Save error";

QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

FileWindows::FileWindows(PointsHost& host, QString startDirectory)
    : host_(host), startDirectory_(std::move(startDirectory))
{
}

FileWindows::~FileWindows()
{
    closeAll();
}

void FileWindows::showOpen()
{
    showReadWindow(open_, FileReadWindow::Kind::Open);
}

void FileWindows::showMerge()
{
    showReadWindow(merge_, FileReadWindow::Kind::Merge);
}

void FileWindows::showReadWindow(QPointer<FileReadWindow>& window, FileReadWindow::Kind kind)
{
    if (!window) {
        window = new FileReadWindow(kind, startDirectory_);
        FileReadWindow* created = window;
        connect(created, &FileReadWindow::fileClicked, this, [this, created](const QString& path) { read(*created, path); });
        connect(created, &FileReadWindow::acceptClicked, this, [this, created] { accept(*created); });
        connect(created, &FileReadWindow::closedByUser, this, [this, created] { closedByUser(created); });
    }
    window->show();
    window->activateWindow();
    host_.hideMainWindow();
    session_.pointsFileName.clear();
    session_.pointsText.clear();
    // The count box keeps the last count until the next file click.
    window->preview().setPointsText({});
}

void FileWindows::showSave()
{
    if (!save_) {
        save_ = new FileSaveWindow(startDirectory_);
        connect(save_, &FileSaveWindow::saveClicked, this, &FileWindows::save);
        FileSaveWindow* created = save_;
        connect(created, &FileSaveWindow::closedByUser, this, [this, created] { closedByUser(created); });
    }
    save_->show();
    save_->activateWindow();
    host_.hideMainWindow();
}

void FileWindows::read(FileReadWindow& window, const QString& path)
{
    window.countBox().clear();
    window.preview().setPointsText({});
    const std::filesystem::path file = ToFileSystemPath(path);
    ReadOutcome outcome = window.kind() == FileReadWindow::Kind::Open
                              ? ReadForOpen(session_, file)
                              : ReadForMerge(session_, file, host_.pointsText());
    window.preview().setPointsText(std::move(outcome.preview));
    window.countBox().setText(Text(outcome.countText));
    if (outcome.failed)
        host_.messages().show(Text(kReadErrorMessage.text), Text(kReadErrorMessage.title));
}

void FileWindows::accept(FileReadWindow& window)
{
    if (session_.pointsFileName.empty()) {
        host_.messages().show(kNoFileChosenText, kNoFileChosenTitle);
        return;
    }
    host_.showMainWindow();
    window.hide();
    host_.acceptPoints(session_.pointsText, FromFileSystemPath(session_.pointsFileName));
}

bool FileWindows::openFile(const QString& path)
{
    const ReadOutcome outcome = ReadForOpen(session_, ToFileSystemPath(QDir::cleanPath(QDir::current().absoluteFilePath(path))));
    if (outcome.failed) {
        host_.messages().show(Text(kReadErrorMessage.text), Text(kReadErrorMessage.title));
        return false;
    }
    host_.acceptPoints(session_.pointsText, FromFileSystemPath(session_.pointsFileName));
    return true;
}

void FileWindows::save()
{
    const QString typed = save_->pathBox().text();
    if (typed.isEmpty()) {
        host_.messages().show(kNoSaveNameText, kNoSaveNameTitle);
        return;
    }
    // A relative name is taken in the directory the lists show.
    const QString path = QDir::toNativeSeparators(
        QDir::cleanPath(QDir(save_->chooser().directory()).absoluteFilePath(QDir::fromNativeSeparators(typed))));
    session_.saveFileName = ToFileSystemPath(path);
    if (const auto reason = SavePointsFile(path, host_.pointsText())) {
        host_.messages().show(QString("The points could not be saved to %1: %2").arg(path, *reason), kSaveErrorTitle);
        return;
    }
    host_.showMainWindow();
    save_->hide();
    host_.setPointsLabel(path);
}

void FileWindows::clearPoints()
{
    ClearPoints(session_);
    if (open_)
        open_->preview().setPointsText({});
}

void FileWindows::closedByUser(QObject* window)
{
    // The window deletes itself once its close has run; from now on a show creates a new one.
    if (window == open_)
        open_ = nullptr;
    else if (window == merge_)
        merge_ = nullptr;
    else if (window == save_)
        save_ = nullptr;
    host_.showMainWindow();
}

void FileWindows::closeAll()
{
    delete open_.data();
    delete save_.data();
    delete merge_.data();
}

} // namespace tq
