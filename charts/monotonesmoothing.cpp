#include "monotonesmoothing_p.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace Plotvane {

namespace {
// Below this, a height difference or secant counts as flat.
constexpr float FlatThreshold = 0.00001f;
// Tangents whose α² + β² exceed this are scaled back, which keeps each span monotone.
constexpr float MonotoneLimit = 9.0f;
// Samples per smoothed span at most: keeps the count an int for absurdly wide items.
constexpr float MaximumSpanSamples = float(1 << 20);
}

QList<QVector2D> smoothMonotone(const QList<QVector2D> &points, float height, Spacing spacing)
{
    const bool uneven = spacing == Spacing::Uneven;
    const qsizetype n = points.size();
    if (n < 2 || !(height > 0.0f) || !std::isfinite(height))
        return points;
    for (qsizetype k = 0; k < n; ++k) {
        const QVector2D &p = points.at(k);
        if (!std::isfinite(p.x()) || !std::isfinite(p.y()) || (k > 0 && p.x() == points.at(k - 1).x())
            || (uneven && k > 0 && p.x() < points.at(k - 1).x()))
            return points;
    }

    // Slopes in pixels on both axes.
    const auto Y = [&](qsizetype k) { return points.at(k).y() * height; };
    const auto X = [&](qsizetype k) { return points.at(k).x(); };

    std::vector<float> secants(n - 1);
    for (qsizetype k = 0; k + 1 < n; ++k)
        secants[k] = (Y(k + 1) - Y(k)) / (X(k + 1) - X(k));

    std::vector<float> tangents(n);
    tangents[0] = secants[0];
    for (qsizetype k = 1; k + 1 < n; ++k) {
        if (secants[k - 1] * secants[k] < 0.0f) {
            tangents[k] = 0.0f;
        } else if (uneven) {
            const float before = X(k) - X(k - 1);
            const float after = X(k + 1) - X(k);
            tangents[k] = (secants[k - 1] * after + secants[k] * before) / (before + after);
        } else {
            tangents[k] = (secants[k - 1] + secants[k]) * 0.5f;
        }
    }
    tangents[n - 1] = secants[n - 2];

    for (qsizetype k = 0; k + 1 < n; ++k) {
        const float d = secants[k];
        if (std::abs(d) <= FlatThreshold) {
            tangents[k] = 0.0f;
            tangents[k + 1] = 0.0f;
            continue;
        }
        const float alpha = tangents[k] / d;
        const float beta = tangents[k + 1] / d;
        if (alpha < 0.0f)
            tangents[k] = 0.0f;
        if (beta < 0.0f)
            tangents[k + 1] = 0.0f;
        const float radius = alpha * alpha + beta * beta;
        if (radius > MonotoneLimit) {
            const double tau = 3.0 / std::sqrt(double(radius));
            tangents[k] = float(tau * alpha * d);
            tangents[k + 1] = float(tau * beta * d);
        }
    }

    QList<QVector2D> result;
    // About one sample per 2 pixels, plus the points themselves.
    const float span = std::max(0.0f, X(n - 1) - (uneven ? X(0) : 0.0f));
    result.reserve(n + 2 + qsizetype(std::min(span * 0.5f, MaximumSpanSamples)));
    // The curve of items starts at the left edge, that of x values at its first point.
    const float startX = uneven ? X(0) : 0.0f;
    result.append(QVector2D(startX, points.first().y()));
    float previousX = startX;
    float previousY = Y(0);
    for (qsizetype k = 1; k < n; ++k) {
        const float x = X(k);
        const float y = Y(k);
        const float delta = x - previousX;
        const int steps = int(std::min(std::max(delta * 0.5f, 1.0f), MaximumSpanSamples));
        if (steps == 1 || std::abs(y - previousY) <= FlatThreshold) {
            result.append(QVector2D(x, y / height));
        } else if (previousX < x) {
            const float increment = delta / float(steps);
            const float m0 = tangents[k - 1] * delta;
            const float m1 = tangents[k] * delta;
            // The sample at x itself starts the next span (or is the final point).
            for (int j = 0; j < steps; ++j) {
                const float h = previousX + float(j) * increment;
                const float t = (h - previousX) / delta;
                const float t2 = t * t;
                const float t3 = std::pow(t, 3.0f);
                const float value = previousY * (2.0f * t3 - 3.0f * t2 + 1.0f) + m0 * (t3 - 2.0f * t2 + t)
                    + y * (-2.0f * t3 + 3.0f * t2) + m1 * (t3 - t2);
                result.append(QVector2D(h, value / height));
            }
        }
        previousX = x;
        previousY = y;
    }
    result.append(QVector2D(X(n - 1), Y(n - 1) / height));
    return result;
}

} // namespace Plotvane
