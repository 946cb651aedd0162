/*
 * Measures Plotvane's lines placed by x values instead of by index. build() lets the base class
 * make the scene, finds the chart in it, attaches the x source and draws a frame, whose outcome it
 * returns.
 */
#include "xsourcecontender.h"

#include "arraysource.h"
#include "xychart.h"

#include <cmath>
#include <vector>

using namespace Plotvane;

XSourceContender::XSourceContender(QPoint position, QSize size)
    : PlotvaneContender(Feed::ArrayFromCpp, position, size)
{
}

// Defined here because deleting the ArraySource needs its full type, which the header only
// declares.
XSourceContender::~XSourceContender() = default;

QString XSourceContender::key() const
{
    return QStringLiteral("plotvane-xsource");
}

QString XSourceContender::title() const
{
    return QStringLiteral("Plotvane with an x source (ArraySource::setValues)");
}

bool XSourceContender::supports(ChartKind kind, QString *reason) const
{
    if (kind == ChartKind::Lines)
        return true;
    *reason = QStringLiteral("an x source is measured on lines only");
    return false;
}

bool XSourceContender::build(const ChartShape &shape, const DataSet &data, QString *reason)
{
    if (!PlotvaneContender::build(shape, data, reason))
        return false;
    auto *chart = host().root() ? host().root()->findChild<XYChart *>() : nullptr;
    if (!chart) {
        *reason = QStringLiteral("the scene has no XY chart");
        clear();
        return false;
    }
    // Increasing, unevenly spaced: the steps vary between 0.5 and 1.5.
    std::vector<double> xs(size_t(shape.points));
    // The first values are 0, 1.42 and 2.45.
    for (size_t k = 0; k < xs.size(); ++k)
        xs[k] = double(k) + 0.5 * std::sin(double(k));
    // Kept from one build to the next and refilled; the chart gets a plain pointer, and the
    // contender stays the owner.
    if (!m_xSource)
        m_xSource = std::make_unique<ArraySource>();
    m_xSource->setValues(xs.data(), qsizetype(xs.size()));
    chart->setXSource(m_xSource.get());
    return frame(data).presented;
}
