#pragma once
// The colours of the program's windows: the Mohr-Coulomb, Hoek-Brown and points panels of the
// main window, which the analysis windows take up for the same criteria, and the window grey,
// with the style sheets that paint panels, headings and buttons in them.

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

// A panel or heading of the criteria's colours: `widgetType` ("QFrame", "QLabel") filled with
// `colour` inside a dark outline.
inline QString PanelStyle(const char* widgetType, const QColor& colour)
{
    return QString("%1 { background: %2; border: 1px solid rgb(64, 64, 64); }").arg(widgetType, CssColour(colour));
}

// A button in a panel's colour, pressed in and focused as the classic desktop draws them.
inline QString ColouredButtonStyle(const QColor& colour)
{
    return QString("QPushButton { background: %1; border: 1px solid rgb(96, 96, 96); }"
                   "QPushButton:pressed { border: 2px inset rgb(96, 96, 96); }"
                   "QPushButton:focus { border: 1px dotted black; }")
        .arg(CssColour(colour));
}

} // namespace tq::window_colours
