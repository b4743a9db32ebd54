#include "app/main_window.h"
#include "app/message_seam.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication application(argc, argv);
    tq::MessageBoxSeam messages;
    tq::MainWindow window(messages);
    window.show();
    return application.exec();
}
