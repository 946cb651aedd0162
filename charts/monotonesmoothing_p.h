#pragma once

#include <QtCore/QList>
#include <QtGui/QVector2D>

#include "plotvaneglobal_p.h"

namespace Plotvane {

// Monotone cubic Hermite smoothing of points (x in pixels, y normalised) for a chart of the
// given height: about one sample per 2 pixels where the line bends, never overshooting its
// points. Fewer than two points, repeated x or no height: unchanged.
PLOTVANE_AUTOTEST_EXPORT QList<QVector2D> smoothMonotone(const QList<QVector2D> &points, float height);

} // namespace Plotvane
