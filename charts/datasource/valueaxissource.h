#pragma once

#include "chartdatasource.h"
#include "logticks.h"
#include "roundticks.h"
#include "timeticks.h"
#include "xychart.h"

#include <QtCore/QLocale>
#include <QtCore/QPointer>
#include <QtCore/QTimeZone>
#include <QtQml/QJSValue>

namespace Plotvane {

// The round values (steps of 1, 2, 2.5 or 5 times a power of ten) inside one axis of an XY
// chart's computed range, or inside from ... to without a chart, with their texts formatted to
// the step's precision. minimum() and maximum() are the range's bounds, so that labels and grid
// lines can be placed at the values within it.
// On a DateTime scale the values are milliseconds since the epoch and the ticks calendar steps
// on the wall clock of timeZone, labelled to the step; on a Logarithmic scale they are the
// powers of logBase (or, with minor, the marks between them), and position() places them.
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
    Q_PROPERTY(Scale scale READ scale WRITE setScale NOTIFY scaleChanged)
    Q_PROPERTY(QString timeZone READ timeZone WRITE setTimeZone NOTIFY timeZoneChanged)
    Q_PROPERTY(qreal logBase READ logBase WRITE setLogBase NOTIFY logBaseChanged)
    Q_PROPERTY(bool minor READ minor WRITE setMinor NOTIFY minorChanged)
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

    enum Scale : qint32 {
        Linear = 0,      // round numbers, evenly spaced
        DateTime = 1,    // milliseconds since the epoch, on calendar steps
        Logarithmic = 2, // powers of logBase, placed by their logarithm
    };
    Q_ENUM(Scale)

    // A logarithmic scale's base unless another is set.
    static constexpr double DefaultLogBase = 10.0;

    explicit ValueAxisSource(QObject *parent = nullptr);

    int itemCount() const override;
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
    Scale scale() const { return m_scale; }
    void setScale(Scale scale);
    // The zone whose wall clock a DateTime scale follows: an IANA id ("Europe/Berlin"), "UTC",
    // or empty for the machine's local time. An id the system does not know reads as UTC.
    QString timeZone() const { return m_timeZoneId; }
    void setTimeZone(const QString &timeZone);
    // The base of a Logarithmic scale; what is not finite and above 1 is the default, 10.
    double logBase() const { return m_logBase; }
    void setLogBase(double base);
    // On a Logarithmic scale, the marks between the major ticks instead of the major ticks, for
    // a second, fainter grid; the other scales have no minor ticks and then give none.
    bool minor() const { return m_minor; }
    void setMinor(bool minor);

    // The bounds of the range the values lie in: along x the first and the last item as a line
    // chart draws them at its edges, along y the value range.
    double start() const { return m_start; }
    double end() const { return m_end; }
    // The step of a Linear scale, the usual length of a DateTime scale's step in milliseconds;
    // 0 on a Logarithmic scale, whose steps are factors.
    double step() const;
    // The digits after the decimal point that the labels show: 0 on a DateTime scale, the most
    // any value needs on a Logarithmic one (which the formatter is handed per value).
    int decimals() const;
    // The ticks of each scale; those of the other scales are empty.
    RoundTicks ticks() const { return m_ticks; }
    TimeTicks timeTicks() const { return m_timeTicks; }
    LogTicks logTicks() const { return m_logTicks; }

    Q_INVOKABLE double value(int index) const;
    // Where value index lies between start (0) and end (1) on the source's scale: by the
    // logarithm on a Logarithmic scale. 0 for an index out of range or a range of no width.
    Q_INVOKABLE double position(int index) const;
    // Where a value lies between start (0) and end (1) on the source's scale, outside for a
    // value outside; 0 where that is not finite.
    Q_INVOKABLE double positionOf(double value) const;
    // The text of value index, empty for an index out of range.
    Q_INVOKABLE QString label(int index) const;
    // Any value as the labels write it (locale, formatter, prefix and suffix), at most one digit
    // finer than the step, as a read-out between the labels needs, without trailing zeros;
    // empty for what is not finite.
    Q_INVOKABLE QString valueText(double value) const;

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
    void scaleChanged();
    void timeZoneChanged();
    void logBaseChanged();
    void minorChanged();

private:
    void refresh();
    QString formatted(double value, int decimals) const;

    QPointer<XYChart> m_chart;
    Axis m_axis = XAxis;
    double m_from = 0.0;
    double m_to = 100.0;
    int m_steps = 5;
    QString m_prefix;
    QString m_suffix;
    QLocale m_locale;
    QJSValue m_formatter;
    Scale m_scale = Linear;
    QString m_timeZoneId;
    QTimeZone m_timeZone = QTimeZone::systemTimeZone();
    double m_logBase = DefaultLogBase;
    bool m_minor = false;
    double m_start = 0.0;
    double m_end = 0.0;
    RoundTicks m_ticks;
    TimeTicks m_timeTicks;
    LogTicks m_logTicks;
    // The values of m_logTicks that the source gives, kept for reads by index.
    QList<double> m_logValues;
};

} // namespace Plotvane
