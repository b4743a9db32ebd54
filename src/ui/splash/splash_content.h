#pragma once
// What the splash and the About box both show: the product's name, platform and version, the
// maker's lines, a one-sentence disclaimer and the rendered picture of mine workings, all inside
// one frame. Positions follow the program's layout unit of 1/1440 inch (15 per pixel).

#include "core/version.h"

#include <QFrame>

class QLabel;

namespace tq {

class PictureFrame;

namespace about_text {
inline const QString kTitle = QString::fromUtf8(kProductName);
inline const QString kPlatform = QStringLiteral("Linux desktop");
inline const QString kVersion = QStringLiteral("Version ") + QString::fromUtf8(tq::kVersion);
inline const QString kDisclaimer =
    QStringLiteral("This program is free to use, entirely at the user's own responsibility.");
inline const QString kMakerName = QStringLiteral("Tolvane Quarnel project");
inline const QString kMakerSubject = QStringLiteral("Rock failure envelopes");
inline const QString kMakerContact = QStringLiteral("maintainers@tolvane-quarnel.example");
} // namespace about_text

class SplashContent : public QFrame {
    Q_OBJECT
public:
    // The splash and the About box give the title a slightly different width.
    SplashContent(int titleWidthUnits, QWidget* parent);

    QLabel* titleLabel() const { return title_; }
    PictureFrame* picture() const { return picture_; }

signals:
    // A click on the frame itself; clicks on the labels and the picture do not count.
    void clicked();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;

private:
    QLabel* title_ = nullptr;
    PictureFrame* picture_ = nullptr;
    bool pressed_ = false;
};

} // namespace tq
