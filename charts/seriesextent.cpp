/*
 * Turns the extents of a chart's series into one sentence: each of the first twenty series becomes
 * a phrase, and the phrases are joined behind the chart's kind and the series count. Wording goes
 * through the translator, numbers through the default locale.
 */
#include "seriesextent_p.h"

#include "chartdatasource.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QLocale>
#include <QtCore/QStringList>

namespace Plotvane {

namespace {
// Enough digits to tell values apart when heard, few enough to listen to.
constexpr int SpokenDigits = 6;
// Series named at most: a chart of more is summarised by its count.
constexpr qsizetype MaximumNamed = 20;

QString tr(const char *text)
{
    return QCoreApplication::translate("Plotvane::Chart", text);
}
}

QString chartSummary(const QString &kind, const ChartDataSource *names, const QList<SeriesExtent> &series, bool totals)
{
    const QLocale locale;
    const auto number = [&locale](double value) { return locale.toString(value, 'g', SpokenDigits); };
    QStringList parts;
    // The count below still covers every series: of 25, twenty are named and the text says 25.
    for (qsizetype i = 0; i < std::min(series.size(), MaximumNamed); ++i) {
        const SeriesExtent &extent = series.at(i);
        QString name = names && i < names->itemCount() ? names->item(int(i)).toString() : QString();
        if (name.isEmpty())
            name = tr("series %1").arg(i + 1);
        // Hidden and empty are tested first: without values, minimum and maximum are still
        // infinities.
        if (extent.hidden)
            parts.append(tr("%1 hidden").arg(name));
        else if (extent.count == 0)
            parts.append(tr("%1 without values").arg(name));
        else if (totals)
            parts.append(tr("%1, total %2").arg(name, number(extent.total)));
        else if (extent.minimum == extent.maximum)
            parts.append(tr("%1 at %2").arg(name, number(extent.minimum)));
        else
            parts.append(tr("%1 from %2 to %3").arg(name, number(extent.minimum), number(extent.maximum)));
    }
    const QString count = series.size() == 1 ? tr("1 series") : tr("%1 series").arg(series.size());
    if (parts.isEmpty())
        return tr("%1, %2.").arg(kind, count);
    // One arg() call fills all three places, so a "%1" inside a series name stays plain text.
    return tr("%1, %2: %3.").arg(kind, count, parts.join(QLatin1String(", ")));
}

} // namespace Plotvane
