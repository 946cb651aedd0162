#include "colorgradientsource.h"

#include <algorithm>
#include <cmath>

/*!
    \qmltype ColorGradientSource
    \instantiates Plotvane::ColorGradientSource
    \inqmlmodule org.orvik.plotvane
    \inherits DataSource
    \brief Colours spread evenly around the hue circle from one base colour.

    The \l itemCount colours share the saturation, value and alpha of \l baseColor, their hues
    evenly stepped from its hue: a colour source for any number of series.

    \qml
    import QtQuick
    import org.orvik.plotvane

    PieChart {
        width: 200
        height: 200
        thickness: width / 2
        indexingMode: Chart.IndexSourceValues
        valueSources: ArraySource { array: [1, 1, 1, 1, 1, 1] }
        colorSource: ColorGradientSource { baseColor: "#e8505b"; itemCount: 6 }
    }
    \endqml
*/

/*!
    \class Plotvane::ColorGradientSource
    \inmodule Plotvane
    \inheaderfile colorgradientsource.h
    \brief Evenly stepped colours; \l ColorGradientSource in QML.
*/

namespace Plotvane {

ColorGradientSource::ColorGradientSource(QObject *parent)
    : ChartDataSource(parent)
{
}

QVariant ColorGradientSource::item(int index) const
{
    if (index < 0 || index >= m_generatedCount)
        return {};
    return colorAt(index);
}

QColor ColorGradientSource::colorAt(int index) const
{
    const double hue = m_generatedBase.hsvHueF();
    const double sum = std::fma(double(index), 1.0 / m_generatedCount, hue);
    float fraction = float(sum - std::trunc(sum));
    // An achromatic base colour has hue -1, which steps into negative hues that QColor
    // rejects; wrapping them keeps the even spacing and every colour valid. Narrowing to
    // float can also round a fraction just below 1 up to 1.
    if (fraction < 0.0f)
        fraction += 1.0f;
    if (fraction >= 1.0f)
        fraction = 0.0f;
    return QColor::fromHsvF(fraction, m_generatedBase.saturationF(), m_generatedBase.valueF(),
                            m_generatedBase.alphaF());
}

/*!
    \qmlproperty color ColorGradientSource::baseColor

    The first colour, whose saturation, value and alpha all colours share; blue by default.
    While it is invalid the previous colours are kept. Changes emit \c baseColorChanged and
    \c dataChanged.
*/

void ColorGradientSource::setBaseColor(const QColor &color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    regenerateColors();
    Q_EMIT baseColorChanged();
}

/*!
    \qmlproperty int ColorGradientSource::itemCount

    How many colours; 0 by default. Below 1 the previous colours are kept. Any count costs the
    same: colours are computed when read. Changes emit \c itemCountChanged and \c dataChanged.
*/

void ColorGradientSource::setItemCount(int count)
{
    if (count == m_itemCount)
        return;
    m_itemCount = count;
    regenerateColors();
    Q_EMIT itemCountChanged();
}

/*!
    \qmlproperty list ColorGradientSource::colors
    \readonly

    The colours as a list, at most the first 65,536 of them (reading by index reaches every
    colour). Changes are announced by \c dataChanged.
*/

QVariantList ColorGradientSource::colors() const
{
    const int count = std::min(m_generatedCount, MaximumListedColors);
    QVariantList list;
    list.reserve(count);
    for (int k = 0; k < count; ++k)
        list.append(colorAt(k));
    return list;
}

void ColorGradientSource::regenerateColors()
{
    if (!m_baseColor.isValid() || m_itemCount < 1)
        return;
    m_generatedBase = m_baseColor;
    m_generatedCount = m_itemCount;
    Q_EMIT dataChanged();
}

} // namespace Plotvane
