#pragma once
// The Open, Merge and Save windows and the points state they share with the main window. A
// window is created the first time it is shown, hidden when its button accepts (keeping its
// directory, preview and path box), and destroyed when the user closes it or the program ends.
// While one of them is up the main window is hidden.

#include "ui/file_windows/file_read_window.h"
#include "ui/file_windows/file_save_window.h"
#include "core/points/points_text.h"

#include <QDir>
#include <QObject>
#include <QPointer>

namespace tq {

class PointsHost;

class FileWindows : public QObject {
    Q_OBJECT
public:
    // New windows start in `startDirectory`.
    explicit FileWindows(PointsHost& host, QString startDirectory = QDir::currentPath());
    ~FileWindows() override;

    // "Load points file", "Merge points files", "Save points file".
    void showOpen();
    void showMerge();
    void showSave();
    // The file windows' part of "Clear points": the session forgets the read and the Open
    // window's preview empties. The main window clears its own box and label.
    void clearPoints();
    // A points file named outside the windows (on the command line): read as a click in the Open
    // window reads it, and accepted as "Open file" accepts it when the read succeeded. After a
    // failed read the read message is shown and the main text stays as it was.
    bool openFile(const QString& path);
    // The program's end: destroys the windows without showing the main window again.
    void closeAll();

    const PointsSession& session() const { return session_; }
    // The windows as they stand; null while not created.
    FileReadWindow* openWindow() const { return open_; }
    FileReadWindow* mergeWindow() const { return merge_; }
    FileSaveWindow* saveWindow() const { return save_; }

private:
    void showReadWindow(QPointer<FileReadWindow>& window, FileReadWindow::Kind kind);
    void read(FileReadWindow& window, const QString& path);
    void accept(FileReadWindow& window);
    void save();
    void closedByUser(QObject* window);

    PointsHost& host_;
    QString startDirectory_;
    PointsSession session_;
    QPointer<FileReadWindow> open_;
    QPointer<FileReadWindow> merge_;
    QPointer<FileSaveWindow> save_;
};

} // namespace tq
