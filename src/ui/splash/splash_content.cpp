/*
 * Builds the frame that the splash and the About box share: a boxed frame of fixed size, coloured
 * labels placed in layout units, and the picture. A left-button press and release on the frame
 * itself becomes clicked.
 */
#include "ui/splash/splash_content.h"

#include "ui/common/assets.h"
#include "ui/common/picture_frame.h"
#include "ui/common/window_layout.h"

#include <QFont>
#include <QLabel>
#include <QMouseEvent>

namespace tq {

namespace {

constexpr int kFrameWidth = 7065;
constexpr int kFrameHeight = 3690;

// Clicks on a label or the picture stay there instead of reaching the frame behind it.
void KeepClicks(QWidget* widget)
{
    // With this attribute Qt does not pass the widget's mouse events on to its parent, so
    // SplashContent's press and release handlers never see them.
    widget->setAttribute(Qt::WA_NoMousePropagation);
}

QLabel* AddLabel(QWidget* parent, const QString& text, const QFont& font, const QColor& colour,
                 Qt::Alignment alignment)
{
    auto* label = new QLabel(text, parent);
    label->setFont(font);
    QPalette palette = label->palette();
    // WindowText is the palette role a QLabel draws its text in.
    palette.setColor(QPalette::WindowText, colour);
    label->setPalette(palette);
    label->setAlignment(alignment);
    KeepClicks(label);
    return label;
}

// A label that takes the size of its text, its top-left corner at (x, y) in layout units.
QLabel* AddSizedLabel(QWidget* parent, const QString& text, const QFont& font,
                      const QColor& colour, Qt::Alignment alignment, int x, int y)
{
    QLabel* label = AddLabel(parent, text, font, colour, alignment);
    // adjustSize fits the label to its text, so only its top-left corner needs placing.
    label->adjustSize();
    label->move(UnitsToPixels(x), UnitsToPixels(y));
    return label;
}

} // namespace

SplashContent::SplashContent(int titleWidthUnits, QWidget* parent) : QFrame(parent)
{
    setFrameStyle(QFrame::Box | QFrame::Sunken);
    // At 15 units per pixel, 7065 × 3690 units is 471 × 246 pixels.
    resize(UnitsToPixels(kFrameWidth), UnitsToPixels(kFrameHeight));
    setAccessibleName(about_text::kTitle);

    const QColor navy(0, 0, 128);
    const QColor purple(128, 0, 128);
    const QColor black(0, 0, 0);

    title_ = AddLabel(this, about_text::kTitle, ArialFont(24, true, true), navy, Qt::AlignCenter);
    // Object names let the labels and the picture be found by name with findChild.
    title_->setObjectName(QStringLiteral("title"));
    title_->setWordWrap(true);
    // The title wraps inside a fixed box whose width the caller chooses.
    title_->setGeometry(UnitsRect(3720, 720, titleWidthUnits, 1140));

    AddSizedLabel(this, about_text::kPlatform, ArialFont(14.25, true, false), purple,
                  Qt::AlignRight | Qt::AlignVCenter, 4320, 2280)
        ->setObjectName(QStringLiteral("platform"));
    AddSizedLabel(this, about_text::kVersion, ArialFont(9.75, true, true), purple,
                  Qt::AlignRight | Qt::AlignVCenter, 5880, 2640)
        ->setObjectName(QStringLiteral("version"));

    QLabel* disclaimer = AddLabel(this, about_text::kDisclaimer, ArialFont(6.75, false, false),
                                  black, Qt::AlignHCenter | Qt::AlignTop);
    disclaimer->setObjectName(QStringLiteral("disclaimer"));
    disclaimer->setWordWrap(true);
    disclaimer->setGeometry(UnitsRect(3720, 3000, 3255, 495));

    const QString makerLines[] = {about_text::kMakerName, about_text::kMakerSubject,
                                  about_text::kMakerContact};
    int makerY = 240;
    for (const QString& line : makerLines) {
        AddSizedLabel(this, line, ArialFont(8.25, true, false), black,
                      Qt::AlignLeft | Qt::AlignVCenter, 120, makerY)
            ->setObjectName(QStringLiteral("maker"));
        makerY += 320;
    }

    picture_ = new PictureFrame(asset::kMineRender, PictureFrame::Border::Single, this);
    picture_->setObjectName(QStringLiteral("picture"));
    picture_->setGeometry(UnitsRect(120, 1200, 3495, 2355));
    picture_->setAccessibleName(
        QStringLiteral("Rendered view of a three-dimensional model of underground mine workings"));
    KeepClicks(picture_);
}

void SplashContent::mousePressEvent(QMouseEvent* event)
{
    // Only a left-button press arms a click; any other press disarms it.
    pressed_ = event->button() == Qt::LeftButton;
    event->accept();
}

void SplashContent::mouseReleaseEvent(QMouseEvent* event)
{
    // A click needs a left press and a left release, with the release inside the frame, so
    // dragging out before letting go cancels it.
    const bool click = pressed_ && event->button() == Qt::LeftButton &&
                       rect().contains(event->position().toPoint());
    // Reset on every release, so the next click must begin with a fresh press.
    pressed_ = false;
    event->accept();
    if (click)
        emit clicked();
}

} // namespace tq
