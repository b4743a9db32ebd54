// An error that escapes a handler is shown once and the program goes on.

#include "core/text/numeric_text.h"
#include "recording_messages.h"
#include "ui/common/guarded_application.h"

#include <QPushButton>
#include <QtTest>

using namespace tq;

namespace {
RecordingMessages* g_messages = nullptr; // the one recorder the test's application reports to
} // namespace

class GuardedApplicationTest : public QObject {
    Q_OBJECT
private slots:
    void escapedErrorIsShownAndTheWindowLives()
    {
        QPushButton button("Throw");
        int clicks = 0;
        connect(&button, &QPushButton::clicked, this, [&clicks] {
            ++clicks;
            throw NumericError(NumericErrorKind::TypeMismatch);
        });
        button.show();
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(g_messages->shown, (QList<QPair<QString, QString>>{
                                        {GuardedApplication::UnexpectedErrorText("Type mismatch"), "Error message"}}));
        // The window still answers.
        QTest::mouseClick(&button, Qt::LeftButton);
        QCOMPARE(clicks, 2);
        QCOMPARE(g_messages->shown.size(), 2);
        QVERIFY(button.isVisible());
    }
};

int main(int argc, char** argv)
{
    RecordingMessages messages;
    g_messages = &messages;
    GuardedApplication application(argc, argv, messages);
    GuardedApplicationTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "test_guarded_application.moc"
