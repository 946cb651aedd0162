#include "colorgradientsource.h"

#include <algorithm>
#include <cmath>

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

void ColorGradientSource::setBaseColor(const QColor &color)
{
    if (color == m_baseColor)
        return;
    m_baseColor = color;
    regenerateColors();
    Q_EMIT baseColorChanged();
}

void ColorGradientSource::setItemCount(int count)
{
    if (count == m_itemCount)
        return;
    m_itemCount = count;
    regenerateColors();
    Q_EMIT itemCountChanged();
}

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
