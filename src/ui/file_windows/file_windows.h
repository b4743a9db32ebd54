#pragma once
// The Open, Merge and Save windows, which run the document's points commands. A window is created the first time it is shown, hidden when its button accepts (keeping its
// directory, preview and path box), and destroyed when the user closes it or the program ends.
// While one of them is up the main window is hidden.

#include "core/document/chart_document.h"
#include "ui/file_windows/file_read_window.h"
#include "ui/file_windows/file_save_window.h"

#include <QDir>
#include <QObject>
#include <QPointer>

namespace tq {

class PointsHost;

class FileWindows : public QObject {
    Q_OBJECT
public:
    // New windows start in `startDirectory`.
    FileWindows(ChartDocument& document, PointsHost& host, QString startDirectory = QDir::currentPath());
    ~FileWindows() override;

    // "Load points file", "Merge points files", "Save points file".
    void showOpen();
    void showMerge();
    void showSave();
    // The file windows' part of "Clear points": the Open window's preview empties.
    void clearOpenPreview();
    // A points file named when the program starts: read and accepted as "Open file" would.
    bool openFile(const QString& path);
    // The program's end: destroys the windows without showing the main window again.
    void closeAll();

    // The windows as they stand; null while not created.
    FileReadWindow* openWindow() const { return open_; }
    FileReadWindow* mergeWindow() const { return merge_; }
    FileSaveWindow* saveWindow() const { return save_; }

private:
    void showReadWindow(QPointer<FileReadWindow>& window, FileReadWindow::Kind kind);
    void read(FileReadWindow& window, const std::filesystem::path& path);
    void accept(FileReadWindow& window);
    static ChartDocument::DataSet targetOf(const FileReadWindow& window);
    void targetChanged(FileReadWindow& window);
    void save();
    void closedByUser(QObject* window);

    ChartDocument& document_;
    PointsHost& host_;
    QString startDirectory_;
    QPointer<FileReadWindow> open_;
    QPointer<FileReadWindow> merge_;
    QPointer<FileSaveWindow> save_;
};

} // namespace tq
