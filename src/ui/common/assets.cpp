#include "ui/common/assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to stand outside any namespace.
static void RegisterAssetsResource()
{
    Q_INIT_RESOURCE(window);
}

namespace tq {

void EnsureAssetsLoaded()
{
    static const bool registered = (RegisterAssetsResource(), true);
    Q_UNUSED(registered);
}

QString asset::Slide(int index)
{
    Q_ASSERT(index >= 0 && index < kSlideCount);
    return QStringLiteral(":/assets/slide_%1.svg").arg(index);
}

} // namespace tq
