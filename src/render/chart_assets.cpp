#include "render/chart_assets.h"

#include <QtGlobal>

// Q_INIT_RESOURCE has to stand outside any namespace.
static void RegisterChartResource()
{
    Q_INIT_RESOURCE(chart);
}

namespace tq {

void EnsureChartAssetsLoaded()
{
    static const bool registered = (RegisterChartResource(), true);
    Q_UNUSED(registered);
}

} // namespace tq
