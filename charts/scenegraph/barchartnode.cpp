#include "barchartnode_p.h"

#include "barchartmaterial_p.h"
#include "barnode_p.h"

#include <algorithm>
#include <cmath>

namespace Plotvane {

namespace {
// A value this far above the range already pushes the foreground's rounded top out of the
// quad, so larger ones look the same; the cap keeps the shader's numbers small.
constexpr float MaximumValue = 2.0f;

double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// What the shader can draw: finite and within 0 ... MaximumValue. Values at or below 0 show
// no foreground.
float drawableValue(float value)
{
    return std::clamp(float(finiteOrZero(value)), 0.0f, MaximumValue);
}
}

BarChartNode::BarChartNode() = default;

void BarChartNode::setBars(const QList<BarItem> &bars)
{
    // Copied into storage of its own rather than shared, so that a chart refilling its list
    // at every paint allocates nothing.
    m_bars.resize(bars.size());
    std::copy(bars.cbegin(), bars.cend(), m_bars.begin());
}

void BarChartNode::rebuild()
{
    // Written so that NaN sizes count as no area too.
    const bool hasArea = m_rect.width() > 0.0 && m_rect.height() > 0.0 && std::isfinite(m_rect.y())
        && std::isfinite(m_rect.height());
    if (!hasArea)
        return;
    if (m_bars.isEmpty())
        return;

    const double nodeRadius = std::max(finiteOrZero(m_radius), 0.0);
    // Children are walked as a list: indexing one by one would make thousands of bars quadratic.
    QSGNode *next = firstChild();
    QSGNode *lastUsed = nullptr;
    QRectF previousRect;
    for (const BarItem &bar : std::as_const(m_bars)) {
        // A bar with a bad position or a negative width gets an empty quad instead of one
        // that covers pixels it does not own.
        const bool placeable = std::isfinite(bar.x) && std::isfinite(bar.width) && bar.width > 0.0f;
        const QRectF rect(placeable ? bar.x : 0.0, m_rect.y(), placeable ? bar.width : 0.0, m_rect.height());

        BarNode *child = static_cast<BarNode *>(next);
        if (child) {
            next = child->nextSibling();
        } else {
            child = new BarNode(rect);
            appendChildNode(child);
        }
        lastUsed = child;
        BarChartMaterial *material = child->barMaterial();
        const double side = std::min(rect.width(), rect.height());

        bool materialChanged = false;

        const QVector2D aspect = side > 0.0 ? QVector2D(float(rect.width() / side), float(rect.height() / side))
                                            : QVector2D(1.0f, 1.0f);
        if (aspect != material->aspect) {
            material->aspect = aspect;
            materialChanged = true;
        }

        // Capped at half the smaller side, so that the rounded shapes never turn inside out.
        const float radius = side > 0.0 ? float(std::min(side * 0.5, nodeRadius) / side * 2.0) : 0.0f;
        if (!qFuzzyCompare(radius, material->radius)) {
            material->radius = radius;
            materialChanged = true;
        }

        // A bar on the same quad as the previous one is stacked over it: painting the
        // background again would hide the bar below.
        const QColor background = rect == previousRect ? QColor(Qt::transparent) : m_backgroundColor;
        previousRect = rect;
        if (background != material->backgroundColor) {
            material->backgroundColor = background;
            materialChanged = true;
        }
        if (materialChanged)
            child->markDirty(DirtyMaterial);

        // A visible background needs the full quad, a transparent one only the foreground's rows.
        const bool backgroundShown = background.alpha() > 0;
        const float value = drawableValue(bar.value);
        if (child->rect() != rect || !qFuzzyCompare(child->value(), value) || child->color() != bar.color
            || child->backgroundShown() != backgroundShown) {
            child->setRect(rect);
            child->setValue(value);
            child->setColor(bar.color);
            child->setBackgroundShown(backgroundShown);
            child->rebuild();
        }
    }

    while (lastChild() != lastUsed) {
        QSGNode *last = lastChild();
        removeChildNode(last);
        delete last;
    }
}

} // namespace Plotvane
