#pragma once
// The colours of the program's windows: the Mohr-Coulomb, Hoek-Brown and points panels of the
// main window, which the analysis windows take up for the same criteria, and the window grey.

#include <QColor>
#include <QString>

namespace tq::window_colours {

inline const QColor kMohrCoulombPanel(192, 192, 255);
inline const QColor kMohrCoulombPanelDark(128, 128, 255);
inline const QColor kHoekBrownPanel(255, 192, 255);
inline const QColor kPointsPanel(255, 224, 192);
inline const QColor kClearAllGrey(224, 224, 224);
// The scroll-bar colour of the classic desktop, behind every window of the program.
inline const QColor kWindowGrey(200, 200, 200);

// A colour as a style sheet writes it.
inline QString CssColour(const QColor& colour)
{
    return QString("rgb(%1, %2, %3)").arg(colour.red()).arg(colour.green()).arg(colour.blue());
}

} // namespace tq::window_colours
