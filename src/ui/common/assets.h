#pragma once
// The windows' pictures live in a resource file compiled into the user-interface library. A
// static library's resources are only linked in when something asks for them, so every user of a
// picture goes through EnsureAssetsLoaded() first.

#include <QString>

namespace tq {

void EnsureAssetsLoaded();

namespace asset {
inline const QString kArrowLeft = QStringLiteral(":/assets/arrow_left.svg");
inline const QString kArrowRight = QStringLiteral(":/assets/arrow_right.svg");
inline const QString kSymbolSigmaC = QStringLiteral(":/assets/symbol_sigma_c.svg");
inline const QString kSymbolPsi = QStringLiteral(":/assets/symbol_psi.svg");
inline const QString kSymbolQ = QStringLiteral(":/assets/symbol_q.svg");
inline const QString kSymbolCo = QStringLiteral(":/assets/symbol_c_o.svg");
inline const QString kSymbolPhi = QStringLiteral(":/assets/symbol_phi.svg");
inline const QString kSymbolT0 = QStringLiteral(":/assets/symbol_t_0.svg");
inline const QString kMineRender = QStringLiteral(":/assets/mine_render.svg");
// Help, "User guide": HTML with an anchor for each section.
inline const QString kUserGuide = QStringLiteral(":/assets/user_guide.html");
inline constexpr int kSlideCount = 9;
// The slideshow frames 0 to 8, successive views of the rotating mine model.
QString Slide(int index);
} // namespace asset

} // namespace tq
