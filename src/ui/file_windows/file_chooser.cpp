/*
 * Keeps a file window's drive list, directory tree and points-file list in step with one current
 * directory. setDirectory sets the state the lists are filled from (the normal directory, its
 * volume root, the last directory per volume) and only then fills each list from it. Each item
 * stores the exact path it stands for under kPathRole, and a click or activation turns that stored
 * path back into setDirectory, chooseDrive or fileClicked. The drive list is changed under signal
 * blockers wherever the code itself rewrites it.
 */
#include "ui/file_windows/file_chooser.h"

#include "render/native_path.h"

#include <QCheckBox>
#include <QDir>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QStorageInfo>

#include <algorithm>
#include <string>
#include <system_error>
#include <vector>

namespace tq {

namespace fs = std::filesystem;

namespace {
// Role under which items keep what they stand for: a drive item keeps Qt's root path text,
// directory and file items keep a PathToVariant of their exact path.
constexpr int kPathRole = Qt::UserRole;

// Root of the mounted volume that holds `directory`, in Qt's form; where QStorageInfo reports no
// valid volume, the file-system root stands in.
QString VolumeRoot(const fs::path& directory)
{
    const QStorageInfo volume(FromFileSystemPath(directory));
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}

// Makes the path absolute and lexically normal, and only normalises it if fs::absolute fails.
// lexically_normal keeps a trailing separator, so "/a/b/.." becomes "/a/" and then, through
// parent_path, "/a". A root such as "/" has no relative path and keeps its separator.
fs::path NormalDirectory(const fs::path& directory)
{
    std::error_code error;
    fs::path normal = fs::absolute(directory, error).lexically_normal();
    if (error)
        normal = directory.lexically_normal();
    if (!normal.has_filename() && normal.has_relative_path())
        normal = normal.parent_path();
    return normal;
}

// Only the leading dot counts, so "." and ".." are hidden too.
bool IsHidden(const fs::path& name)
{
    const auto& text = name.native();
    return !text.empty() && text.front() == '.';
}

// Folds only ASCII A–Z in the last four code units, so "DATA.TXT" and "x.Dat" match. A name of
// three units or fewer never matches, and ".txt" itself does.
bool IsPointsFileName(const fs::path& name)
{
    const auto& text = name.native();
    constexpr std::size_t kLength = 4;
    if (text.size() < kLength)
        return false;
    std::string ending;
    for (std::size_t i = text.size() - kLength; i < text.size(); ++i) {
        const auto c = text[i];
        ending += c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : static_cast<char>(c);
    }
    return ending == ".txt" || ending == ".dat";
}

// `shown` is the text the list displays; `path` is the exact path used to act on the item, even
// where `shown` cannot spell it.
struct Entry {
    QString shown;
    fs::path path;
};

// The entries of `directory` that `wanted` keeps, in name order regardless of case. An error
// that stops the reading is returned; the entries read before it are kept.
template <typename Wanted>
std::error_code ReadEntries(const fs::path& directory, bool withHidden, Wanted wanted, std::vector<Entry>& entries)
{
    std::error_code error;
    // A failed open leaves `error` set, so the loop never runs and the error is returned with no
    // entries.
    fs::directory_iterator it(directory, error);
    for (; !error && it != fs::directory_iterator(); it.increment(error)) {
        const fs::path name = it->path().filename();
        if ((withHidden || !IsHidden(name)) && wanted(*it))
            entries.push_back({FromFileSystemPath(name), it->path()});
    }
    // Names that differ only in case, such as "Data" and "data", fall back to path order, so their
    // order is fixed.
    std::sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) {
        const int order = a.shown.compare(b.shown, Qt::CaseInsensitive);
        return order != 0 ? order < 0 : a.path < b.path;
    });
    return error;
}
} // namespace

// The base class moves the current item first, and only then is the new item compared with the
// old. An arrow key that moves reports the new item, Enter reports the current item even when it
// did not move, and a key that moves nothing reports nothing.
void FileList::keyPressEvent(QKeyEvent* event)
{
    const QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (currentItem() && (currentItem() != before || enter))
        emit fileChosen(currentItem());
}

// The chooser and its four widgets are children of `window` and go with it. fillDrives runs before
// setDirectory so that showDrive finds the volume already listed. The directoryChanged emitted by
// that first setDirectory happens inside the constructor, before the owning window can connect to
// it.
FileChooser::FileChooser(QWidget* window, const QString& startDirectory)
    : QObject(window), drives_(new QComboBox(window)), directories_(new QTreeWidget(window)),
      files_(new FileList(window)), hidden_(new QCheckBox("Show hidden files", window))
{
    drives_->setObjectName("Drive1");
    drives_->setAccessibleName("Drive");
    directories_->setObjectName("Dir1");
    directories_->setAccessibleName("Directory");
    directories_->setHeaderHidden(true);
    directories_->setRootIsDecorated(false);
    directories_->setIndentation(12);
    // Deep folders widen the tree instead of being cut off; it scrolls sideways to the current one.
    directories_->header()->setStretchLastSection(false);
    directories_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    // The filter lets Show and Resize of the tree scroll the current directory back into view.
    directories_->installEventFilter(this);
    files_->setObjectName("File1");
    files_->setAccessibleName("Files");
    hidden_->setObjectName("chkShowHidden");
    hidden_->setAccessibleName(hidden_->text());
    hidden_->setToolTip("Show hidden files (Ctrl+H)");

    fillDrives();
    connect(drives_, &QComboBox::activated, this,
            [this](int index) { chooseDrive(drives_->itemData(index, kPathRole).toString()); });
    connect(directories_, &QTreeWidget::itemActivated, this, [this](QTreeWidgetItem* item) {
        setDirectory(PathFromVariant(item->data(0, kPathRole)));
    });
    connect(files_, &QListWidget::itemClicked, this, &FileChooser::chooseFile);
    connect(files_, &FileList::fileChosen, this, &FileChooser::chooseFile);
    // Hidden entries change both lists, but not the volumes, so the drive list is left alone.
    connect(hidden_, &QCheckBox::toggled, this, [this] {
        fillDirectories();
        fillFiles();
    });
    // Parented to the window, so the shortcut works wherever the focus is in it.
    auto* toggleHidden = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_H), window);
    connect(toggleHidden, &QShortcut::activated, hidden_, &QCheckBox::toggle);

    setDirectory(startDirectory);
}

QString FileChooser::directory() const
{
    return QDir::toNativeSeparators(FromFileSystemPath(directory_));
}

QString FileChooser::selectedFileName() const
{
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileChooser::setDirectory(const QString& directory)
{
    // The path comes back either as an exact path or as a QString refusal.
    const auto path = ToFileSystemPath(QDir::fromNativeSeparators(directory));
    if (const auto* exact = std::get_if<fs::path>(&path)) {
        setDirectory(*exact);
        return;
    }
    // Text that names no directory exactly came from a name Qt could not show, such as the
    // current directory's; the file system still knows that one by its bytes.
    std::error_code error;
    setDirectory(fs::current_path(error));
}

void FileChooser::setDirectory(const fs::path& directory)
{
    // directory_ and root_ are set before the fills, which read them; recording the directory
    // under its root lets chooseDrive come back to it later.
    directory_ = NormalDirectory(directory);
    root_ = VolumeRoot(directory_);
    lastDirectoryOnDrive_[root_] = directory_;
    showDrive(root_);
    fillDirectories();
    fillFiles();
    emit directoryChanged();
}

void FileChooser::chooseDrive(const QString& rootPath)
{
    // Reselecting the volume already shown is ignored, so the directory is kept.
    if (rootPath == root_)
        return;
    const auto last = lastDirectoryOnDrive_.find(rootPath);
    if (last != lastDirectoryOnDrive_.end()) {
        // setDirectory has already emitted directoryChanged, so driveChanged always follows it.
        setDirectory(last->second);
    } else {
        // A volume whose root Qt cannot name exactly cannot be listed; the lists stay.
        const auto root = ToFileSystemPath(rootPath);
        const auto* exact = std::get_if<fs::path>(&root);
        if (!exact) {
            // Puts the combo back on the volume still listed.
            showDrive(root_);
            return;
        }
        setDirectory(*exact);
    }
    emit driveChanged();
}

void FileChooser::refresh()
{
    {
        // The blocker is scoped to the clear, which would otherwise report the combo's index
        // changing; fillDrives blocks its own changes.
        const QSignalBlocker blocker(drives_);
        drives_->clear();
    }
    fillDrives();
    // Adds the current volume back if it is no longer mounted.
    showDrive(root_);
    fillDirectories();
    fillFiles();
}

void FileChooser::chooseFile(const QListWidgetItem* item)
{
    // The note on a folder that cannot be read is no file.
    if (item && item->data(kPathRole).isValid())
        emit fileClicked(item->text(), PathFromVariant(item->data(kPathRole)));
}

void FileChooser::fillDrives()
{
    const QSignalBlocker blocker(drives_);
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Containers mount single files too; only directories can be browsed.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    }
    // Sorted for display; a root reported by several volumes appears once.
    roots.sort();
    roots.removeDuplicates();
    for (const QString& root : roots)
        drives_->addItem(QDir::toNativeSeparators(root), root);
}

void FileChooser::showDrive(const QString& rootPath)
{
    const QSignalBlocker blocker(drives_);
    // A root that is not among the mounted volumes, such as VolumeRoot's fallback, is added at the
    // end so the combo always shows the current one.
    int index = drives_->findData(rootPath, kPathRole);
    if (index < 0) {
        drives_->addItem(QDir::toNativeSeparators(rootPath), rootPath);
        index = drives_->count() - 1;
    }
    drives_->setCurrentIndex(index);
}

// The directory's ancestors from the root down, each inside the one before, and the directory's
// own subdirectories inside it.
void FileChooser::fillDirectories()
{
    directories_->clear();
    std::vector<fs::path> chain;
    // Walks upward, putting each parent in front, until the root: "/srv/charts/data" gives "/",
    // "/srv", "/srv/charts", "/srv/charts/data". The parent_path() == path test also ends a path
    // that never loses its relative part.
    for (fs::path path = directory_;; path = path.parent_path()) {
        chain.insert(chain.begin(), path);
        if (!path.has_relative_path() || path.parent_path() == path)
            break;
    }
    QTreeWidgetItem* parent = nullptr;
    for (const fs::path& path : chain) {
        // A root is shown whole with native separators; every other level is shown by its last
        // name only.
        const QString name = path.has_relative_path() ? FromFileSystemPath(path.filename())
                                                      : QDir::toNativeSeparators(FromFileSystemPath(path));
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(directories_, {name});
        item->setData(0, kPathRole, PathToVariant(path));
        parent = item;
    }
    // After the chain `parent` is the current directory's item, and its subdirectories become its
    // children. A read error here leaves the tree short, and the file list shows the note.
    std::vector<Entry> subdirectories;
    ReadEntries(directory_, hidden_->isChecked(),
                [](const fs::directory_entry& entry) {
                    std::error_code error;
                    // is_directory follows links, so a link to a directory is listed as one.
                    return entry.is_directory(error);
                },
                subdirectories);
    for (const Entry& entry : subdirectories) {
        auto* item = new QTreeWidgetItem(parent, {entry.shown});
        item->setData(0, kPathRole, PathToVariant(entry.path));
    }
    // Expanding the whole tree opens the chain down to the current directory, so it can be made
    // current and scrolled to.
    directories_->expandAll();
    directories_->setCurrentItem(parent);
    keepCurrentDirectoryInView();
}

bool FileChooser::eventFilter(QObject* watched, QEvent* event)
{
    // The tree knows its final size only once it has handled the event.
    if (watched == directories_ && (event->type() == QEvent::Show || event->type() == QEvent::Resize))
        QMetaObject::invokeMethod(this, &FileChooser::keepCurrentDirectoryInView, Qt::QueuedConnection);
    // The event goes on to the tree, because the filter never swallows it.
    return QObject::eventFilter(watched, event);
}

void FileChooser::keepCurrentDirectoryInView()
{
    QTreeWidgetItem* current = directories_->currentItem();
    if (!current)
        return;
    // The column is first made as wide as its longest name, and the layout is redone, so that the
    // rectangles read below are current.
    directories_->resizeColumnToContents(0);
    directories_->doItemsLayout();
    directories_->scrollToItem(current);
    // Scrolling to an item only brings its row into view; a deep folder's name also needs its
    // indentation scrolled away, with room on the right for its subfolders.
    QScrollBar* sideways = directories_->horizontalScrollBar();
    // visualItemRect is viewport-relative, so adding the scroll value gives a content position,
    // and one indentation step is kept to the left. For example, a visual left of 60 with scroll 0
    // and indentation 12 gives a left of 48; with a viewport 200 wide, the column must be at least
    // 248 wide.
    const int left = directories_->visualItemRect(current).left() + sideways->value() - directories_->indentation();
    const int wanted = left + directories_->viewport()->width();
    if (directories_->columnWidth(0) < wanted) {
        directories_->setColumnWidth(0, wanted);
        // The layout is redone after widening so the scroll bar's range allows the value set next.
        directories_->doItemsLayout();
    }
    sideways->setValue(left);
}

void FileChooser::fillFiles()
{
    files_->clear();
    std::vector<Entry> files;
    // Files read before an error are still listed, and the note comes after them.
    const std::error_code error = ReadEntries(directory_, hidden_->isChecked(),
                                              [](const fs::directory_entry& entry) {
                                                  std::error_code ignored;
                                                  // The name test runs first, so only likely points
                                                  // files need the file's status; is_regular_file
                                                  // follows links.
                                                  return IsPointsFileName(entry.path().filename()) &&
                                                         entry.is_regular_file(ignored);
                                              },
                                              files);
    for (const Entry& entry : files) {
        auto* item = new QListWidgetItem(entry.shown, files_);
        item->setData(kPathRole, PathToVariant(entry.path));
    }
    if (error) {
        // An empty list would look like a folder without points files.
        auto* note = new QListWidgetItem(QString("This folder cannot be read: %1")
                                             .arg(QString::fromLocal8Bit(error.message())),
                                         files_);
        // The note carries no path data, so chooseFile ignores it, and without flags it cannot be
        // selected.
        note->setFlags(Qt::NoItemFlags);
        QFont italic = files_->font();
        italic.setItalic(true);
        note->setFont(italic);
    }
}

} // namespace tq
