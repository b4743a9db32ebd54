#pragma once
// Helpers shared by the window tests: a main window with recorded messages, and ways to reach
// its controls the way a user or a screen reader would.

#include "ui/main_window/main_window.h"
#include "recording_messages.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QtTest>

#include <memory>

// The window's questions, answered as a test says and recorded.
class RecordingQuestions : public tq::QuestionSeam {
public:
    tq::SaveAnswer askSaveChanges(const QString& name) override
    {
        asked << "Save changes to " + name + "?";
        return saveAnswer;
    }
    bool askRestore(const QString& date) override
    {
        asked << "Restore the chart from " + date + "?";
        return restore;
    }
    tq::PointsAnswer askConvertPoints(const QString& from, const QString& to) override
    {
        asked << "Convert the points from " + from + " to " + to + "?";
        return pointsAnswer;
    }
    QStringList asked;
    tq::SaveAnswer saveAnswer = tq::SaveAnswer::Discard;
    bool restore = false;
    tq::PointsAnswer pointsAnswer = tq::PointsAnswer::Convert;
};

struct MainWindowFixture {
    // Recent projects, the settings and the recovery file go to the test's own folders, from
    // before the window first reads them.
    bool testFolders = (QStandardPaths::setTestModeEnabled(true), true);
    RecordingMessages messages;
    RecordingQuestions questions;
    std::unique_ptr<tq::MainWindow> window = std::make_unique<tq::MainWindow>(messages);

    MainWindowFixture()
    {
        window->setQuestions(questions);
    }

    QLineEdit* box(tq::ParameterBox which) const { return window->parameterBox(which); }
    QLineEdit* sig1Max() const { return window->chart()->sig1MaxBox(); }
    QLineEdit* sig3Max() const { return window->chart()->sig3MaxBox(); }

    // What commands drew after the 21 lines of the start-up frame.
    std::vector<tq::Primitive> drawnAfterFrame() const
    {
        const auto& all = window->document().surface().primitives();
        return std::vector<tq::Primitive>(all.iteratorAt(21), all.end());
    }

    // Types into a box as the keyboard would, after selecting its whole text.
    static void retype(QLineEdit* target, const QString& text)
    {
        target->selectAll();
        QTest::keyClick(target, Qt::Key_Delete);
        QTest::keyClicks(target, text);
    }

    // Chooses an entry of a list with the keyboard, which counts as a choice from the list.
    static void choose(QComboBox* target, const QString& entry)
    {
        const int index = target->findText(entry);
        QVERIFY2(index > 0, qPrintable(entry));
        target->setCurrentIndex(index - 1);
        QTest::keyClick(target, Qt::Key_Down);
        QCOMPARE(target->currentText(), entry);
    }
};
