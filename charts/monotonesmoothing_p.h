#pragma once

#include <QtCore/QList>
#include <QtGui/QVector2D>

#include "plotvaneglobal_p.h"

namespace Plotvane {

// How the points of a smoothed line are spaced: evenly (items across the width), the curve
// starting at the left edge; or unevenly (x values), the curve starting at the first point,
// with each tangent the slope of the parabola through the point and its neighbours (each
// side's secant weighed by the other side's width; for even steps the plain mean).
enum class Spacing { Even, Uneven };

// Monotone cubic Hermite smoothing of points (x in pixels, increasing; y normalised) for a
// chart of the given height: about one sample per 2 pixels where the line bends, never
// overshooting its points. Fewer than two points, repeated or decreasing x or no height:
// unchanged.
PLOTVANE_AUTOTEST_EXPORT QList<QVector2D> smoothMonotone(const QList<QVector2D> &points, float height,
                                                         Spacing spacing = Spacing::Even);

} // namespace Plotvane
