#pragma once
// The main window's chart as a project: File, New, Open project…, Save project, Save project
// as… and Recent projects; Edit, Undo and Redo; the window title with the project's name and a
// modified marker; the question before unsaved changes are lost; and the recovery file written
// after changes, removed at a normal end and offered at the next start after a crash.

#include "core/document/chart_document.h"
#include "core/document/undo_history.h"
#include "ui/common/message_seam.h"
#include "ui/common/question_seam.h"

#include <QElapsedTimer>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QTimer>

class QAction;
class QMainWindow;
class QMenu;
class QMenuBar;

namespace tq {

class ChartProject : public QObject {
    Q_OBJECT
public:
    static constexpr int kRecentCount = 8;
    static constexpr int kRecoveryIntervalMs = 10000;

    // `baseTitle` follows the project's name in the window title.
    ChartProject(ChartDocument& document, MessageSeam& messages, QMainWindow& window, QString baseTitle);
    ~ChartProject() override;

    void setQuestions(QuestionSeam& questions) { questions_ = &questions; }
    QuestionSeam& questions() const { return *questions_; }
    // The stress unit a new chart starts in: the one chosen last.
    void setStartUnit(StressUnit unit) { startUnit_ = unit; }

    // New, Open project…, Save project, Save project as… and Recent projects, then a separator,
    // at the top of `file`; the Edit menu with Undo and Redo after it.
    void addFileItems(QMenu& file);
    QMenu* addEditMenu(QMenuBar& bar, QAction* before);

    // The document's listener passes on each finished change.
    void changeMade(const DocumentChange& change);

    // When the chart has unsaved changes, asks "Save changes to NAME?"; true when the caller
    // may go on (saved, or the changes discarded), false after Cancel or a failed save.
    bool mayDiscardChanges();
    // File, New: the start-up chart in the start unit, after the question.
    bool newChart();
    // Opens a project after the question; false when it was not opened (the chart stays).
    bool open(const QString& path);
    // Save project: to the project's file, or as a new one (chosen in the dialog).
    bool save();
    bool saveAs(const QString& path);
    void undo();
    void redo();

    const QString& path() const { return path_; }
    // The project's file name, or "Untitled".
    QString name() const;
    UndoHistory& history() { return history_; }
    QAction* undoAction() const { return undo_; }
    QAction* redoAction() const { return redo_; }
    QMenu* recentMenu() const { return recent_; }
    // Newest first, as kept in the settings.
    QStringList recentProjects() const;

    // Where the chart is kept against a crash, in the user's application-data folder.
    QString recoveryPath() const;
    void setRecoveryInterval(int milliseconds) { recoveryIntervalMs_ = milliseconds; }
    void writeRecovery();
    void removeRecovery();
    // At the start: after a crash, asks "Restore the chart from DATE?"; restored, the chart is
    // unsaved and has no file. The recovery file goes either way.
    void offerRecovery();

private:
    void opened(const QString& path);
    void addRecent(const QString& path);
    void fillRecentMenu();
    void removeMissingRecent();
    void refresh();
    QString askOpenPath();
    QString askSavePath();
    bool openProjectFile(const QString& path);

    ChartDocument& document_;
    MessageSeam& messages_;
    QMainWindow& window_;
    QString baseTitle_;
    QuestionBoxSeam boxQuestions_;
    QuestionSeam* questions_ = &boxQuestions_;
    StressUnit startUnit_ = StressUnit::MPa;
    UndoHistory history_{document_};
    QString path_;

    QAction* undo_ = nullptr;
    QAction* redo_ = nullptr;
    QMenu* recent_ = nullptr;

    QTimer recoveryTimer_;
    QElapsedTimer sinceRecovery_;
    int recoveryIntervalMs_ = kRecoveryIntervalMs;
};

} // namespace tq
