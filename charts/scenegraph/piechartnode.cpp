#include "piechartnode_p.h"

#include "piechartmaterial_p.h"

#include <cmath>
#include <numbers>

namespace Plotvane {

namespace {
constexpr double DegreesToRadians = std::numbers::pi / 180.0;

// Keeps NaN and infinity out of the uniform block.
double finiteOrZero(double value)
{
    return std::isfinite(value) ? value : 0.0;
}

// In single precision, where a huge double becomes infinity.
float finiteFloat(double value)
{
    const float result = float(value);
    return std::isfinite(result) ? result : 0.0f;
}

// An angle that is no finite float once in radians counts as 0, as an infinite one does.
double radians(double degrees)
{
    const double result = degrees * DegreesToRadians;
    return std::isfinite(float(result)) ? result : 0.0;
}
}

PieChartNode::PieChartNode(const QRectF &rect)
    : m_rect(rect)
    , m_geometry(new QSGGeometry(QSGGeometry::defaultAttributes_TexturedPoint2D(), 4))
    , m_material(new PieChartMaterial)
{
    m_geometry->setDrawingMode(QSGGeometry::DrawTriangleStrip);
    QSGGeometry::updateTexturedRectGeometry(m_geometry, m_rect, QRectF(0, 0, 1, 1));
    setGeometry(m_geometry);
    setMaterial(m_material);
    setFlags(OwnsGeometry | OwnsMaterial);
    // A node placed from the start must not wait for a setRect() with another rect.
    updateShape();
}

double PieChartNode::smallerSide() const
{
    return std::min(m_rect.width(), m_rect.height());
}

// An empty rect covers no pixels; its radii stay 0 rather than dividing by a zero side.
// A non-finite diameter or side (a NaN thickness, an endless item) is drawn as nothing too.
void PieChartNode::updateRadii()
{
    const double side = smallerSide();
    m_material->innerRadius = side > 0.0 ? finiteFloat(m_innerDiameter / side) : 0.0f;
    m_material->outerRadius = side > 0.0 ? finiteFloat(m_outerDiameter / side) : 0.0f;
}

void PieChartNode::updateShape()
{
    const double side = smallerSide();
    m_material->aspect = side > 0.0 ? QVector2D(finiteFloat(m_rect.width() / side), finiteFloat(m_rect.height() / side))
                                    : QVector2D();
    updateRadii();
}

void PieChartNode::setRect(const QRectF &rect)
{
    if (rect == m_rect)
        return;
    m_rect = rect;
    QSGGeometry::updateTexturedRectGeometry(m_geometry, m_rect, QRectF(0, 0, 1, 1));
    markDirty(DirtyGeometry);
    updateShape();
    markDirty(DirtyMaterial);
}

void PieChartNode::setInnerRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_innerDiameter))
        return;
    m_innerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
}

void PieChartNode::setOuterRadius(double diameter)
{
    if (qFuzzyCompare(diameter, m_outerDiameter))
        return;
    m_outerDiameter = diameter;
    updateRadii();
    markDirty(DirtyMaterial);
}

void PieChartNode::setSections(const QList<double> &sections)
{
    m_sections = sections;
    rebuildSegments();
}

void PieChartNode::setBackgroundColor(const QColor &color)
{
    if (color == m_backgroundColor)
        return;
    m_backgroundColor = color;
    m_material->backgroundColor = color;
    markDirty(DirtyMaterial);
}

void PieChartNode::setColors(const QList<QColor> &colors)
{
    m_colors = colors;
    rebuildSegments();
}

void PieChartNode::setFromAngle(double degrees)
{
    if (qFuzzyCompare(degrees, m_fromAngle))
        return;
    m_fromAngle = degrees;
    m_material->fromAngle = float(radians(degrees));
    rebuildSegments();
}

void PieChartNode::setToAngle(double degrees)
{
    if (qFuzzyCompare(degrees, m_toAngle))
        return;
    m_toAngle = degrees;
    m_material->toAngle = float(radians(degrees));
    rebuildSegments();
}

void PieChartNode::setSmoothEnds(bool smoothEnds)
{
    if (smoothEnds == m_smoothEnds)
        return;
    m_smoothEnds = smoothEnds;
    m_material->smoothEnds = smoothEnds;
    markDirty(DirtyMaterial);
}

void PieChartNode::rebuildSegments()
{
    // Sections arrive before their colours; the second call completes the ring.
    if (m_sections.isEmpty() || m_sections.size() != m_colors.size())
        return;

    const double start = radians(m_fromAngle);
    const double sweep = radians(m_toAngle) - start;
    // Only the first sections fit the shader's uniform block; the rest are not drawn.
    const qsizetype count = std::min<qsizetype>(m_sections.size(), PieChartMaterial::MaximumSegments);

    // Refilled in place: repainting a ring of as many sections as before allocates nothing.
    QList<QVector2D> &segments = m_material->segments;
    QList<QVector4D> &colors = m_material->colors;
    segments.resize(count);
    colors.resize(count);
    qsizetype drawn = 0;
    double current = start;
    for (qsizetype i = 0; i < count; ++i) {
        const float end = finiteFloat(current + finiteOrZero(m_sections.at(i)) * sweep);
        const QColor &color = m_colors.at(i);
        // A segment of an invalid colour (a misspelt name, a colour source shorter than the
        // data) is not drawn, rather than in the opaque black that QColor reports for it.
        if (color.isValid()) {
            segments[drawn] = QVector2D(float(current), end);
            colors[drawn] = QVector4D(color.redF(), color.greenF(), color.blueF(), color.alphaF());
            ++drawn;
        }
        current = end;
    }
    segments.resize(drawn);
    colors.resize(drawn);
    // A ring whose source summed to zero shows only its background.
    if (m_sections.size() == 1 && m_sections.first() == 0.0)
        segments.clear();

    markDirty(DirtyMaterial);
}

} // namespace Plotvane
