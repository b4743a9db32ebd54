#include "ui/file_windows/file_save_window.h"

#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_windows_style.h"
#include "render/native_path.h"
#include "ui/common/window_layout.h"

#include <QCloseEvent>
#include <QLineEdit>
#include <QPushButton>

namespace tq {

FileSaveWindow::FileSaveWindow(const QString& startDirectory) : QWidget(nullptr, Qt::Window)
{
    setObjectName("frmFileSave");
    SetUpFileWindow(*this, "File Save", QSize(UnitsToPixels(6510), UnitsToPixels(4815)));

    chooser_ = new FileChooser(this, startDirectory);
    chooser_->driveList()->setGeometry(UnitsRect(240, 245, 2895, 330));
    chooser_->directoryList()->setGeometry(UnitsRect(240, 760, 2895, 2490));
    chooser_->fileList()->setGeometry(UnitsRect(3360, 240, 2895, 3030));

    path_ = new QLineEdit(this);
    path_->setObjectName("txtFileSaveName");
    path_->setAccessibleName("File name");
    path_->setGeometry(UnitsRect(240, 3480, 6015, 315));

    save_ = new QPushButton("Save File", this);
    save_->setObjectName("cmdFileSave");
    save_->setAccessibleName(save_->text());
    save_->setFont(ArialFont(9.75, true));
    save_->setGeometry(UnitsRect(2400, 4080, 1695, 495));

    path_->setText(JoinedPath(chooser_->directory(), chooser_->selectedFileName()));
    connect(chooser_, &FileChooser::fileClicked, this,
            [this](const QString& name) { path_->setText(JoinedPath(chooser_->directory(), name)); });
    connect(chooser_, &FileChooser::directoryChanged, this,
            [this] { path_->setText(JoinedPath(chooser_->directory(), {})); });
    connect(chooser_, &FileChooser::driveChanged, this, [this] { path_->setText(chooser_->directory()); });
    connect(save_, &QPushButton::clicked, this, &FileSaveWindow::saveClicked);
}

void FileSaveWindow::closeEvent(QCloseEvent* event)
{
    event->accept();
    emit closedByUser();
}

} // namespace tq
