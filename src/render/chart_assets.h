#pragma once
// The chart's own pictures, the two axis titles, live in a resource file compiled into the render
// library, so exports and the command line have them without any window. A static library's
// resources are only linked in when something asks for them: every user goes through
// EnsureChartAssetsLoaded() first.

#include <QString>

namespace tq {

void EnsureChartAssetsLoaded();

namespace asset {
inline const QString kSigma1Title = QStringLiteral(":/assets/sigma1_title.svg");
inline const QString kSigma3Title = QStringLiteral(":/assets/sigma3_title.svg");
} // namespace asset

} // namespace tq
