#pragma once
// The main window's look on paper: coloured backgrounds turn white, the two headings light grey,
// the arrow buttons and two borders disappear. Every label stays where the screen shows it, beside
// its tick. A PrintLook restyles the window while it lives and puts back every colour when it goes,
// whatever happened in between.

#include <QList>
#include <QPair>
#include <QPointer>
#include <QString>

class QWidget;

namespace tq {

class MainWindow;

class PrintLook {
public:
    explicit PrintLook(MainWindow& window);
    ~PrintLook();
    PrintLook(const PrintLook&) = delete;
    PrintLook& operator=(const PrintLook&) = delete;

private:
    void restyle(QWidget* widget, const QString& background);

    MainWindow& window_;
    QList<QPair<QPointer<QWidget>, QString>> savedStyles_;
};

} // namespace tq
