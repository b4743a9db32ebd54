#include "ui/file_windows/file_windows.h"

#include "core/document/chart_document.h"
#include "render/native_path.h"
#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/points_host.h"

#include <QLineEdit>

namespace tq {

namespace {
QString Text(const std::string& text)
{
    return QString::fromStdString(text);
}
} // namespace

FileWindows::FileWindows(ChartDocument& document, PointsHost& host, QString startDirectory)
    : document_(document), host_(host), startDirectory_(std::move(startDirectory))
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
    document_.beginRead();
    // The count box keeps the last count until the next file click.
    window->setPreview({});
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
    window.setPreview({});
    const std::filesystem::path file = ToFileSystemPath(path);
    ReadOutcome outcome =
        window.kind() == FileReadWindow::Kind::Open ? document_.readForOpen(file) : document_.readForMerge(file);
    window.setPreview(std::move(outcome.preview));
    window.countBox().setText(Text(outcome.countText));
}

void FileWindows::accept(FileReadWindow& window)
{
    if (!document_.acceptRead())
        return;
    host_.showMainWindow();
    window.hide();
}

bool FileWindows::openFile(const QString& path)
{
    return document_.openFile(ToFileSystemPath(QDir::cleanPath(QDir::current().absoluteFilePath(path))));
}

void FileWindows::save()
{
    const QString typed = save_->pathBox().text();
    // A relative name is taken in the directory the lists show.
    const QString path = typed.isEmpty() ? QString()
                                         : QDir::toNativeSeparators(QDir::cleanPath(
                                               QDir(save_->chooser().directory()).absoluteFilePath(QDir::fromNativeSeparators(typed))));
    if (!document_.savePoints(ToFileSystemPath(path)))
        return;
    host_.showMainWindow();
    save_->hide();
}

void FileWindows::clearOpenPreview()
{
    if (open_)
        open_->setPreview({});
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
