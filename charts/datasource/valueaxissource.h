#pragma once

#include "chartdatasource.h"
#include "roundticks.h"
#include "xychart.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtQml/QJSValue>

namespace Plotvane {

// The round values (steps of 1, 2, 2.5 or 5 times a power of ten) inside one axis of an XY
// chart's computed range, or inside from ... to without a chart, with their texts formatted to
// the step's precision. minimum() and maximum() are the range's bounds, so that labels and grid
// lines can be placed at the values within it.
class PLOTVANE_EXPORT ValueAxisSource : public Plotvane::ChartDataSource
{
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(Plotvane::XYChart *chart READ chart WRITE setChart NOTIFY chartChanged)
    Q_PROPERTY(Axis axis READ axis WRITE setAxis NOTIFY axisChanged)
    Q_PROPERTY(qreal from READ from WRITE setFrom NOTIFY fromChanged)
    Q_PROPERTY(qreal to READ to WRITE setTo NOTIFY toChanged)
    Q_PROPERTY(int steps READ steps WRITE setSteps NOTIFY stepsChanged)
    Q_PROPERTY(QString prefix READ prefix WRITE setPrefix NOTIFY prefixChanged)
    Q_PROPERTY(QString suffix READ suffix WRITE setSuffix NOTIFY suffixChanged)
    Q_PROPERTY(QLocale locale READ locale WRITE setLocale NOTIFY localeChanged)
    Q_PROPERTY(QJSValue formatter READ formatter WRITE setFormatter NOTIFY formatterChanged)
    Q_PROPERTY(int itemCount READ itemCount NOTIFY dataChanged)
    Q_PROPERTY(qreal start READ start NOTIFY dataChanged)
    Q_PROPERTY(qreal end READ end NOTIFY dataChanged)
    Q_PROPERTY(qreal step READ step NOTIFY dataChanged)
    Q_PROPERTY(int decimals READ decimals NOTIFY dataChanged)

public:
    enum Axis : qint32 {
        XAxis = 0,
        YAxis = 1,
    };
    Q_ENUM(Axis)

    explicit ValueAxisSource(QObject *parent = nullptr);

    int itemCount() const override { return m_ticks.count(); }
    QVariant item(int index) const override;
    QVariant minimum() const override;
    QVariant maximum() const override;
    int storedItemCount() const override { return 0; }
    QList<const QObject *> inputs() const override { return {m_chart.data()}; }

    XYChart *chart() const { return m_chart; }
    void setChart(XYChart *chart);
    Axis axis() const { return m_axis; }
    void setAxis(Axis axis);
    double from() const { return m_from; }
    void setFrom(double from);
    double to() const { return m_to; }
    void setTo(double to);
    int steps() const { return m_steps; }
    void setSteps(int steps);
    QString prefix() const { return m_prefix; }
    void setPrefix(const QString &prefix);
    QString suffix() const { return m_suffix; }
    void setSuffix(const QString &suffix);
    QLocale locale() const { return m_locale; }
    void setLocale(const QLocale &locale);
    // A function of (value, decimals) returning the text; when set it replaces the locale's
    // number, and prefix and suffix still surround what it returns.
    QJSValue formatter() const { return m_formatter; }
    void setFormatter(const QJSValue &formatter);

    // The bounds of the range the values lie in: along x the first and the last item as a line
    // chart draws them at its edges, along y the value range.
    double start() const { return m_start; }
    double end() const { return m_end; }
    double step() const { return m_ticks.step(); }
    int decimals() const { return m_ticks.decimals(); }
    RoundTicks ticks() const { return m_ticks; }

    Q_INVOKABLE double value(int index) const;
    // The text of value index, empty for an index out of range.
    Q_INVOKABLE QString label(int index) const;

Q_SIGNALS:
    void chartChanged();
    void axisChanged();
    void fromChanged();
    void toChanged();
    void stepsChanged();
    void prefixChanged();
    void suffixChanged();
    void localeChanged();
    void formatterChanged();

private:
    void refresh();

    QPointer<XYChart> m_chart;
    Axis m_axis = XAxis;
    double m_from = 0.0;
    double m_to = 100.0;
    int m_steps = 5;
    QString m_prefix;
    QString m_suffix;
    QLocale m_locale;
    QJSValue m_formatter;
    double m_start = 0.0;
    double m_end = 0.0;
    RoundTicks m_ticks;
};

} // namespace Plotvane
