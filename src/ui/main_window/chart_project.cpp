/*
 * Ties the chart document to the main window as a project file. Finished changes arrive through
 * changeMade, which feeds the undo history, updates the title and Edit items, and schedules a
 * recovery write on a single-shot timer. Open and save paths first pass through ToFileSystemPath,
 * which may refuse a name with a message. A successful open or save stores the absolute path,
 * resets or marks the history, moves the file to the front of the recent list kept in the user's
 * settings, and calls refresh. refresh must follow every change to the path or the history so the
 * title and the Undo and Redo items agree with them. The recovery file is removed when the object
 * is destroyed and offered once by offerRecovery at start.
 */
#include "ui/main_window/chart_project.h"

#include "core/document/file_writer.h"
#include "core/document/project_file.h"
#include "core/version.h"
#include "render/atomic_write.h"
#include "render/native_path.h"

#include <QAction>
#include <QDateTime>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QLocale>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QSettings>
#include <QStandardPaths>

#include <algorithm>

namespace tq {

namespace {

const char* const kRecentKey = "recentProjects";
// The same filter serves both the open and the save dialog.
const char* const kProjectFilter = "Chart projects (*.tqchart)";

// The user's settings of the program, named the same whatever the application object is called.
QStringList StoredRecent()
{
    // A missing key gives an invalid value, so the list starts empty.
    return QSettings(QSettings::UserScope, kProductName).value(kRecentKey).toStringList();
}

// Replaces the whole stored list; callers build the full list first.
void StoreRecent(const QStringList& recent)
{
    QSettings(QSettings::UserScope, kProductName).setValue(kRecentKey, recent);
}

} // namespace

// Parented to the window, so it goes when the window does. refresh here sets the title at once;
// undo_ is still null, so the Edit items are left alone.
ChartProject::ChartProject(ChartDocument& document, MessageSeam& messages, QMainWindow& window, QString baseTitle)
    : QObject(&window), document_(document), messages_(messages), window_(window), baseTitle_(std::move(baseTitle))
{
    // Single-shot: changeMade starts it only when it is idle, so a burst of changes leads to one
    // write.
    recoveryTimer_.setSingleShot(true);
    connect(&recoveryTimer_, &QTimer::timeout, this, &ChartProject::writeRecovery);
    refresh();
}

ChartProject::~ChartProject()
{
    removeRecovery();
}

void ChartProject::addFileItems(QMenu& file)
{
    // Items are inserted before the menu's current first action, so they land on top in the order
    // they are added; on an empty menu first is null and insertAction appends.
    QAction* first = file.actions().isEmpty() ? nullptr : file.actions().first();
    auto add = [&file, first](const QString& text, const char* name, const QKeySequence& keys) {
        auto* action = new QAction(text, &file);
        action->setObjectName(name);
        action->setShortcut(keys);
        file.insertAction(first, action);
        return action;
    };
    connect(add("New", "mnuNew", QKeySequence(Qt::CTRL | Qt::Key_N)), &QAction::triggered, this, &ChartProject::newChart);
    connect(add(QString::fromUtf8("Open project…"), "mnuOpenProject", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_O)),
            &QAction::triggered, this, [this] {
                // The question comes before the dialog, so Cancel leaves the chart and the path as
                // they were.
                if (!mayDiscardChanges())
                    return;
                const QString path = askOpenPath();
                // opened runs only after a successful open, so a failed open leaves path_, the
                // history and the recent list untouched.
                if (!path.isEmpty() && openProjectFile(path))
                    opened(path);
            });
    connect(add("Save project", "mnuSaveProject", QKeySequence(Qt::CTRL | Qt::ALT | Qt::Key_S)), &QAction::triggered,
            this, &ChartProject::save);
    connect(add(QString::fromUtf8("Save project as…"), "mnuSaveProjectAs",
                QKeySequence(Qt::CTRL | Qt::ALT | Qt::SHIFT | Qt::Key_S)),
            &QAction::triggered, this, [this] {
                const QString path = askSavePath();
                // An empty path means the dialog was cancelled.
                if (!path.isEmpty())
                    saveAs(path);
            });
    recent_ = new QMenu("Recent projects", &file);
    recent_->setObjectName("mnuRecentProjects");
    file.insertMenu(first, recent_);
    // Refilled each time it opens, so files that appear or vanish show their current state.
    connect(recent_, &QMenu::aboutToShow, this, &ChartProject::fillRecentMenu);
    // Filled once at once as well, so the submenu's enabled state is right before it is first
    // shown.
    fillRecentMenu();
    file.insertSeparator(first);
}

QMenu* ChartProject::addEditMenu(QMenuBar& bar, QAction* before)
{
    auto* edit = new QMenu("&Edit", &bar);
    edit->setObjectName("mnuEdit");
    bar.insertMenu(before, edit);
    undo_ = edit->addAction("Undo");
    undo_->setObjectName("mnuUndo");
    undo_->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Z));
    connect(undo_, &QAction::triggered, this, &ChartProject::undo);
    redo_ = edit->addAction("Redo");
    redo_->setObjectName("mnuRedo");
    redo_->setShortcuts({QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    connect(redo_, &QAction::triggered, this, &ChartProject::redo);
    // Sets the new items' enabled state and texts from the history straight away.
    refresh();
    return edit;
}

void ChartProject::changeMade(const DocumentChange& change)
{
    history_.changeMade(change);
    refresh();
    // At most one write per interval: the first change after a write waits for the rest of it.
    if (!recoveryTimer_.isActive()) {
        // With the default interval of 10000 ms and a write 3000 ms ago, the timer is set to 7000
        // ms; if nothing has been written yet, since equals the interval and the delay is 0, so
        // the first change is written at the next turn of the event loop.
        const qint64 since = sinceRecovery_.isValid() ? sinceRecovery_.elapsed() : recoveryIntervalMs_;
        // A gap longer than the interval would give a negative delay; max clamps it to 0.
        recoveryTimer_.start(int(std::max<qint64>(0, recoveryIntervalMs_ - since)));
    }
}

void ChartProject::undo()
{
    history_.undo();
    refresh();
}

void ChartProject::redo()
{
    history_.redo();
    refresh();
}

QString ChartProject::name() const
{
    return path_.isEmpty() ? QString("Untitled") : QFileInfo(path_).fileName();
}

bool ChartProject::mayDiscardChanges()
{
    if (!history_.modified())
        return true;
    switch (questions_->askSaveChanges(name())) {
    case SaveAnswer::Save:
        // A save whose dialog is cancelled, or whose write fails, returns false, which counts as
        // Cancel.
        return save();
    case SaveAnswer::Discard:
        return true;
    case SaveAnswer::Cancel:
        break;
    }
    return false;
}

bool ChartProject::newChart()
{
    if (!mayDiscardChanges())
        return false;
    // The history is reset after the restore, and with reset() rather than offerRecovery's
    // reset(false).
    document_.restore(StartUpState(startUnit_));
    path_.clear();
    history_.reset();
    refresh();
    return true;
}

// A name whose exact bytes are not known opens nothing, as a file that cannot be read.
bool ChartProject::openProjectFile(const QString& path)
{
    // The result holds either an exact file-system path or a refusal text.
    const auto file = ToFileSystemPath(path);
    if (const QString* refusal = std::get_if<QString>(&file)) {
        messages_.show(QString::fromStdString(ProjectOpenFailureText(path.toStdString(), refusal->toStdString())),
                       kOpenProjectTitle);
        return false;
    }
    // The document's result is passed on unchanged.
    return document_.openProject(std::get<std::filesystem::path>(file));
}

bool ChartProject::open(const QString& path)
{
    // The recent menu's items come here, so choosing one also asks about unsaved changes.
    if (!mayDiscardChanges() || !openProjectFile(path))
        return false;
    opened(path);
    return true;
}

void ChartProject::opened(const QString& path)
{
    // Stored as an absolute path, so the same file reached by different relative names matches in
    // the recent list, where removeAll compares strings exactly.
    path_ = QFileInfo(path).absoluteFilePath();
    history_.reset();
    addRecent(path_);
    refresh();
}

bool ChartProject::save()
{
    if (path_.isEmpty()) {
        const QString path = askSavePath();
        // An empty answer from the dialog returns false without writing.
        return !path.isEmpty() && saveAs(path);
    }
    return saveAs(path_);
}

bool ChartProject::saveAs(const QString& path)
{
    const auto file = ToFileSystemPath(path);
    if (const QString* refusal = std::get_if<QString>(&file)) {
        messages_.show(QString::fromStdString(FileWriteFailureText(path.toStdString(), refusal->toStdString())),
                       kSaveProjectTitle);
        return false;
    }
    // path_, the saved mark and the recent list change only after a successful write.
    if (!document_.saveProject(std::get<std::filesystem::path>(file)))
        return false;
    path_ = QFileInfo(path).absoluteFilePath();
    history_.markSaved();
    addRecent(path_);
    refresh();
    return true;
}

QString ChartProject::askOpenPath()
{
    // The dialog starts in the folder of the current project.
    return QFileDialog::getOpenFileName(&window_, "Open project", QFileInfo(path_).absolutePath(), kProjectFilter);
}

QString ChartProject::askSavePath()
{
    // An untitled chart offers the name "chart" with the project extension; otherwise the current
    // file.
    const QString start = path_.isEmpty() ? QString("chart") + kProjectExtension : path_;
    QString path = QFileDialog::getSaveFileName(&window_, "Save project as", start, kProjectFilter);
    // The extension is appended only when the typed name has no suffix, so "plan" gets it but
    // "plan.v2" is kept as typed.
    if (!path.isEmpty() && QFileInfo(path).suffix().isEmpty())
        path += kProjectExtension;
    return path;
}

QStringList ChartProject::recentProjects() const
{
    return StoredRecent();
}

void ChartProject::addRecent(const QString& path)
{
    // Moves the path to the front without duplicates and keeps at most kRecentCount, so a ninth
    // distinct path drops the oldest.
    QStringList recent = recentProjects();
    recent.removeAll(path);
    recent.prepend(path);
    while (recent.size() > kRecentCount)
        recent.removeLast();
    StoreRecent(recent);
    fillRecentMenu();
}

void ChartProject::removeMissingRecent()
{
    QStringList recent = recentProjects();
    // The check is made as the list is read; a file that comes back later has already been
    // dropped.
    recent.removeIf([](const QString& path) { return !QFileInfo::exists(path); });
    StoreRecent(recent);
    fillRecentMenu();
}

// A file that is gone stays in the list, greyed, until "Remove missing projects".
void ChartProject::fillRecentMenu()
{
    // Before addFileItems has run there is no menu to fill.
    if (!recent_)
        return;
    recent_->clear();
    const QStringList recent = recentProjects();
    bool missing = false;
    for (int i = 0; i < recent.size(); ++i) {
        const QString& path = recent[i];
        // "&" makes the number the item's mnemonic; numbers run from 1 to kRecentCount.
        QAction* item = recent_->addAction(QString("&%1 %2").arg(i + 1).arg(QDir::toNativeSeparators(path)));
        item->setEnabled(QFileInfo::exists(path));
        missing = missing || !item->isEnabled();
        // The path is captured by value, so the item still opens it after the list changes.
        connect(item, &QAction::triggered, this, [this, path] { open(path); });
    }
    recent_->addSeparator();
    QAction* removeMissing = recent_->addAction("Remove missing projects");
    removeMissing->setObjectName("mnuRemoveMissingProjects");
    removeMissing->setEnabled(missing);
    connect(removeMissing, &QAction::triggered, this, &ChartProject::removeMissingRecent);
    // An empty list disables the whole submenu, including its remove item.
    recent_->setEnabled(!recent.isEmpty());
}

void ChartProject::refresh()
{
    const bool modified = history_.modified();
    // For example "plan.tqchart* – " followed by the base title while there are unsaved changes.
    window_.setWindowTitle(QString("%1%2 – %3").arg(name(), modified ? "*" : "", baseTitle_));
    // undo_ and redo_ are set together in addEditMenu, so checking one covers both.
    if (undo_) {
        undo_->setEnabled(history_.canUndo());
        undo_->setText(history_.canUndo() ? "Undo " + QString::fromStdString(history_.undoAction()) : QString("Undo"));
        redo_->setEnabled(history_.canRedo());
        redo_->setText(history_.canRedo() ? "Redo " + QString::fromStdString(history_.redoAction()) : QString("Redo"));
    }
}

QString ChartProject::recoveryPath() const
{
    // The folder may not exist yet; writeRecovery creates it.
    return QStandardPaths::writableLocation(QStandardPaths::AppDataLocation) + "/recovery" + kProjectExtension;
}

void ChartProject::writeRecovery()
{
    // Stopping the timer means a direct call also cancels a pending timed write.
    recoveryTimer_.stop();
    // Restarts the clock, so the next change waits a full interval.
    sinceRecovery_.start();
    const QString path = recoveryPath();
    QDir().mkpath(QFileInfo(path).absolutePath());
    // A failed write is no reason to interrupt the work; the next change tries again.
    const auto file = ToFileSystemPath(path);
    if (const auto* exact = std::get_if<std::filesystem::path>(&file))
        WriteFileAtomically(*exact, QByteArray::fromStdString(ProjectJson(document_.state())));
}

void ChartProject::removeRecovery()
{
    // Called from the destructor, so a normal end leaves no recovery file behind.
    recoveryTimer_.stop();
    QFile::remove(recoveryPath());
}

void ChartProject::offerRecovery()
{
    const QString path = recoveryPath();
    const QFileInfo file(path);
    if (!file.exists())
        return;
    // Shown in the user's locale and short format.
    const QString date = QLocale().toString(file.lastModified(), QLocale::ShortFormat);
    if (questions_->askRestore(date) && openProjectFile(path)) {
        // The path is cleared so a later Save asks for a file instead of writing to the recovery
        // file; reset(false) leaves the chart unsaved.
        path_.clear();
        history_.reset(false);
        refresh();
    }
    // Removed whether the restore was accepted, declined or failed.
    QFile::remove(path);
}

} // namespace tq
