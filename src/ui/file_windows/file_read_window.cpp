/*
 * Builds the File Open or File Merge window from a FileChooser, a scrolling preview box, a
 * read-only point count, the accept button and the Shear data box, placed in chart units. Kind
 * chooses the window flag (Qt::Window for Open, Qt::Dialog for Merge), the object names and the
 * labels. The window passes on the chooser's file clicks, the button and the box as signals of its
 * own. It also owns the preview text, because the box only reads it.
 */
#include "ui/file_windows/file_read_window.h"

#include "ui/file_windows/file_chooser.h"
#include "ui/file_windows/file_windows_style.h"
#include "ui/file_windows/points_text_box.h"
#include "ui/common/window_layout.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>

#include <utility>

namespace tq {

FileReadWindow::FileReadWindow(Kind kind, const QString& startDirectory)
    : QWidget(nullptr, kind == Kind::Open ? Qt::Window : Qt::Dialog), kind_(kind)
{
    const bool open = kind == Kind::Open;
    setObjectName(open ? "frmFileOpen" : "frmFileMerge");
    // The window is 9975 × 6495 chart units, 665 × 433 pixels at 15 units to a pixel.
    SetUpFileWindow(*this, open ? "File Open" : "File Merge", QSize(UnitsToPixels(9975), UnitsToPixels(6495)));

    chooser_ = new FileChooser(this, startDirectory);
    chooser_->driveList()->setGeometry(UnitsRect(240, 240, 3135, 330));
    chooser_->hiddenFilesBox()->setGeometry(UnitsRect(3480, 240, 1935, 330));
    chooser_->directoryList()->setGeometry(UnitsRect(240, 600, 5175, 1770));
    // The file list leaves room below it for the "Shear data" choice.
    chooser_->fileList()->setGeometry(UnitsRect(240, 2520, 5175, 2670));
    chooser_->fileList()->setFont(ArialFont(8.25));

    preview_ = new PointsTextBox(PointsTextBox::Scrolling::Both, this);
    preview_->setObjectName(open ? "txtFileOpenShowData" : "txtFileMergeShowData");
    preview_->setAccessibleName(open ? "Points of the file" : "Points of the merged file");
    preview_->setGeometry(UnitsRect(5640, 240, 4095, 6015));

    auto* frame = new QGroupBox("No of points", this);
    frame->setAccessibleName(frame->title());
    frame->setGeometry(UnitsRect(4320, 5640, 1095, 615));
    // The count box lies inside the group box, so its rectangle is relative to the frame.
    count_ = new QLineEdit(frame);
    count_->setObjectName("txtNoOfRows");
    count_->setAccessibleName("No of points");
    count_->setReadOnly(true);
    count_->setAlignment(Qt::AlignCenter);
    count_->setStyleSheet("background-color: rgb(224, 224, 224)");
    count_->setGeometry(UnitsRect(90, 240, 915, 300));

    accept_ = new QPushButton(open ? "Open file" : "Merge file", this);
    accept_->setObjectName(open ? "cmdFileOpen" : "cmdFileMerge");
    accept_->setAccessibleName(accept_->text());
    accept_->setFont(ArialFont(9.75, true));
    accept_->setGeometry(UnitsRect(240, 5760, 3495, 495));

    shearData_ = AddShearDataBox(*this, QRect(240, 5280, 3495, 330),
                                 QString::fromUtf8("Read the file as direct-shear tests (\u03c3n TAB \u03c4 TAB type) "
                                                   "into the shear data, shown in the shear view, instead of the points"));

    connect(shearData_, &QCheckBox::toggled, this, &FileReadWindow::shearDataToggled);
    // Only the exact path is passed on; the shown name is dropped.
    connect(chooser_, &FileChooser::fileClicked, this,
            [this](const QString&, const std::filesystem::path& path) { emit fileClicked(path); });
    connect(accept_, &QPushButton::clicked, this, &FileReadWindow::acceptClicked);
}

bool FileReadWindow::readsShearData() const
{
    return shearData_->isChecked();
}

// std::exchange moves the new lines into previewLines_ and the old ones into `previous`. Those
// live until the function returns, after setPointsText already has the new lines.
void FileReadWindow::setPreview(std::string lines)
{
    // The box lets go of the old lines before they are freed.
    const std::string previous = std::exchange(previewLines_, std::move(lines));
    preview_->setPointsText(previewLines_);
}

void FileReadWindow::closeEvent(QCloseEvent* event)
{
    // Accepting lets the close go ahead; the controller hears of it through closedByUser.
    event->accept();
    emit closedByUser();
}

} // namespace tq
