#include "colorgradientsource.h"

#include <cmath>

namespace Plotvane {

ColorGradientSource::ColorGradientSource(QObject *parent)
    : ChartDataSource(parent)
{
}

QVariant ColorGradientSource::item(int index) const
{
    if (index < 0 || index >= m_colors.size())
        return {};
    return m_colors.at(index);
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
    QVariantList list;
    list.reserve(m_colors.size());
    for (const QColor &color : m_colors)
        list.append(color);
    return list;
}

void ColorGradientSource::regenerateColors()
{
    if (!m_baseColor.isValid() || m_itemCount < 1)
        return;

    m_colors.clear();
    const double step = 1.0 / m_itemCount;
    for (int k = 0; k < m_itemCount; ++k) {
        const double hue = m_baseColor.hsvHueF();
        const double sum = std::fma(double(k), step, hue);
        float fraction = float(sum - std::trunc(sum));
        // An achromatic base colour has hue -1, which steps into negative hues that QColor
        // rejects; wrapping them keeps the even spacing and every colour valid. Narrowing to
        // float can also round a fraction just below 1 up to 1.
        if (fraction < 0.0f)
            fraction += 1.0f;
        if (fraction >= 1.0f)
            fraction = 0.0f;
        m_colors.append(QColor::fromHsvF(fraction, m_baseColor.saturationF(), m_baseColor.valueF(),
                                         m_baseColor.alphaF()));
    }
    Q_EMIT dataChanged();
}

} // namespace Plotvane
