#include "ui/file_windows/file_chooser.h"

#include <QDir>
#include <QFileInfo>
#include <QKeyEvent>
#include <QSignalBlocker>
#include <QStorageInfo>

namespace tq {

namespace {
constexpr int kPathRole = Qt::UserRole;

QString VolumeRoot(const QString& directory)
{
    const QStorageInfo volume(directory);
    return volume.isValid() ? volume.rootPath() : QDir::rootPath();
}
} // namespace

void FileList::keyPressEvent(QKeyEvent* event)
{
    const QListWidgetItem* before = currentItem();
    QListWidget::keyPressEvent(event);
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    if (currentItem() && (currentItem() != before || enter))
        emit fileChosen(currentItem()->text());
}

FileChooser::FileChooser(QWidget* window, const QString& startDirectory)
    : QObject(window), drives_(new QComboBox(window)), directories_(new QTreeWidget(window)),
      files_(new FileList(window))
{
    drives_->setObjectName("Drive1");
    drives_->setAccessibleName("Drive");
    directories_->setObjectName("Dir1");
    directories_->setAccessibleName("Directory");
    directories_->setHeaderHidden(true);
    directories_->setRootIsDecorated(false);
    directories_->setIndentation(12);
    files_->setObjectName("File1");
    files_->setAccessibleName("Files");

    fillDrives();
    connect(drives_, &QComboBox::activated, this,
            [this](int index) { chooseDrive(drives_->itemData(index, kPathRole).toString()); });
    connect(directories_, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem* item) { setDirectory(item->data(0, kPathRole).toString()); });
    connect(files_, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { emit fileClicked(item->text()); });
    connect(files_, &FileList::fileChosen, this, &FileChooser::fileClicked);

    setDirectory(startDirectory);
}

QString FileChooser::directory() const
{
    return QDir::toNativeSeparators(directory_);
}

QString FileChooser::selectedFileName() const
{
    const QList<QListWidgetItem*> selected = files_->selectedItems();
    return selected.isEmpty() ? QString() : selected.first()->text();
}

void FileChooser::setDirectory(const QString& directory)
{
    directory_ = QDir::cleanPath(QDir(QDir::fromNativeSeparators(directory)).absolutePath());
    const QString root = VolumeRoot(directory_);
    lastDirectoryOnDrive_.insert(root, directory_);
    showDrive(root);
    fillDirectories();
    fillFiles();
    emit directoryChanged();
}

void FileChooser::chooseDrive(const QString& rootPath)
{
    setDirectory(lastDirectoryOnDrive_.value(rootPath, rootPath));
    emit driveChanged();
}

void FileChooser::fillDrives()
{
    QStringList roots;
    for (const QStorageInfo& volume : QStorageInfo::mountedVolumes()) {
        // Containers mount single files too; only directories can be browsed.
        if (volume.isValid() && volume.isReady() && QFileInfo(volume.rootPath()).isDir())
            roots << volume.rootPath();
    }
    roots.sort();
    roots.removeDuplicates();
    for (const QString& root : roots)
        drives_->addItem(QDir::toNativeSeparators(root), root);
}

void FileChooser::showDrive(const QString& rootPath)
{
    const QSignalBlocker blocker(drives_);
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
    QStringList chain;
    for (QDir dir(directory_);; ) {
        chain.prepend(dir.absolutePath());
        if (dir.isRoot() || !dir.cdUp())
            break;
    }
    QTreeWidgetItem* parent = nullptr;
    for (const QString& path : chain) {
        const QString name = QDir(path).isRoot() ? QDir::toNativeSeparators(path) : QFileInfo(path).fileName();
        auto* item = parent ? new QTreeWidgetItem(parent, {name}) : new QTreeWidgetItem(directories_, {name});
        item->setData(0, kPathRole, path);
        parent = item;
    }
    const QStringList subdirectories =
        QDir(directory_).entryList(QDir::Dirs | QDir::NoDotAndDotDot, QDir::Name | QDir::IgnoreCase);
    for (const QString& name : subdirectories) {
        auto* item = new QTreeWidgetItem(parent, {name});
        item->setData(0, kPathRole, QDir(directory_).filePath(name));
    }
    directories_->expandAll();
    directories_->setCurrentItem(parent);
    directories_->scrollToItem(parent);
}

void FileChooser::fillFiles()
{
    files_->clear();
    files_->addItems(QDir(directory_).entryList({"*.txt", "*.dat"}, QDir::Files, QDir::Name | QDir::IgnoreCase));
}

} // namespace tq
