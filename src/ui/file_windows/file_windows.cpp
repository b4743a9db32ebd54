#include "ui/file_windows/file_windows.h"

#include "core/document/chart_document.h"
#include "render/atomic_write.h"
#include "render/native_path.h"
#include "ui/common/message_seam.h"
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
    const bool fresh = !window;
    if (fresh) {
        window = new FileReadWindow(kind, startDirectory_);
        FileReadWindow* created = window;
        connect(created, &FileReadWindow::fileClicked, this,
                [this, created](const std::filesystem::path& path) { read(*created, path); });
        connect(created, &FileReadWindow::acceptClicked, this, [this, created] { accept(*created); });
        connect(created, &FileReadWindow::shearDataToggled, this, [this, created] { targetChanged(*created); });
        connect(created, &FileReadWindow::closedByUser, this, [this, created] { closedByUser(created); });
    }
    window->show();
    window->activateWindow();
    // Files may have come and gone since the window was last up.
    if (!fresh)
        window->chooser().refresh();
    host_.hideMainWindow();
    document_.beginRead();
    // The count box keeps the last count until the next file click.
    window->setPreview({});
}

void FileWindows::showSave()
{
    const bool fresh = !save_;
    if (fresh) {
        save_ = new FileSaveWindow(startDirectory_);
        connect(save_, &FileSaveWindow::saveClicked, this, &FileWindows::save);
        FileSaveWindow* created = save_;
        connect(created, &FileSaveWindow::closedByUser, this, [this, created] { closedByUser(created); });
    }
    save_->show();
    save_->activateWindow();
    if (!fresh)
        save_->chooser().refresh();
    host_.hideMainWindow();
}

void FileWindows::read(FileReadWindow& window, const std::filesystem::path& file)
{
    window.countBox().clear();
    window.setPreview({});
    ReadOutcome outcome = window.kind() == FileReadWindow::Kind::Open ? document_.readForOpen(file)
                                                                       : document_.readForMerge(file, targetOf(window));
    window.setPreview(std::move(outcome.preview));
    window.countBox().setText(Text(outcome.countText));
}

void FileWindows::accept(FileReadWindow& window)
{
    if (!document_.acceptRead(targetOf(window)))
        return;
    host_.showMainWindow();
    window.hide();
}

ChartDocument::DataSet FileWindows::targetOf(const FileReadWindow& window)
{
    return window.readsShearData() ? ChartDocument::DataSet::ShearData : ChartDocument::DataSet::Points;
}

void FileWindows::targetChanged(FileReadWindow& window)
{
    // A merge's text is the chosen data set followed by the file: read the chosen file again onto
    // the other set. An open reads the same whatever it goes into.
    const std::filesystem::path chosen = document_.pointsSession().pointsFileName;
    if (window.kind() == FileReadWindow::Kind::Merge && !chosen.empty())
        read(window, chosen);
}

bool FileWindows::openFile(const QString& path)
{
    const auto file = ToFileSystemPath(path);
    if (const QString* refusal = std::get_if<QString>(&file)) {
        // A name that stands for no file exactly fails as a read that found no file would.
        FileBytes unread;
        unread.reason = refusal->toStdString();
        return document_.openPoints(std::move(unread), {});
    }
    return document_.openFile(std::get<std::filesystem::path>(file));
}

void FileWindows::save()
{
    const auto path = save_->pathToWrite();
    if (const QString* refusal = std::get_if<QString>(&path)) {
        host_.messages().show(FileWriteFailureText(save_->pathBox().text(), *refusal), "Save error");
        return;
    }
    if (!document_.savePoints(std::get<std::filesystem::path>(path),
                              save_->savesShearData() ? ChartDocument::DataSet::ShearData : ChartDocument::DataSet::Points))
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
