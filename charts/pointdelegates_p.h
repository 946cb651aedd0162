#pragma once

#include <QtCore/QList>
#include <QtCore/QPointer>
#include <QtCore/QVariant>
#include <QtGui/QColor>
#include <QtGui/QVector2D>

#include <vector>

class QQmlComponent;
class QQuickItem;

namespace Plotvane {

class ChartDataSource;

// What every delegate of one source shows besides its value.
struct PointDelegateStyle
{
    QColor color;
    QString name;
    QString shortName;
    bool raised = false;
};

// The point delegates of a line chart: one item per point of each value source, made from
// the chart's component, told its value and style through the attached properties, centred on
// its point, and deleted when its source leaves. GUI thread only; every step that runs
// delegate QML expects that QML to delete sources, items or the chart itself.
class PointDelegates
{
public:
    using Style = PointDelegateStyle;

    // The delegates are children of chart, and placed by its height.
    explicit PointDelegates(QQuickItem *chart);

    QQmlComponent *component() const { return m_component; }
    // Deletes every delegate; the next update() makes them from the new component.
    void setComponent(QQmlComponent *component);

    // The delegates of source sit on points and show values (one per point), made where
    // there are none or some were lost.
    void update(ChartDataSource *source, const QList<QVector2D> &points, const QVariantList &values,
                const Style &style);
    // A new style for the delegates of source; values and points stay.
    void restyle(const ChartDataSource *source, const Style &style);
    // Deletes the delegates of sources not in the list (and of destroyed ones).
    void prune(const QList<ChartDataSource *> &sources);

    QList<QQuickItem *> items(const ChartDataSource *source) const;

private:
    struct Entry
    {
        QPointer<ChartDataSource> source;
        QList<QPointer<QQuickItem>> items;
    };

    Entry *entry(const ChartDataSource *source);
    QList<QPointer<QQuickItem>> create(ChartDataSource *source, const QList<QVector2D> &points,
                                       const QVariantList &values, const Style &style);
    void place(QQuickItem *item, const QVector2D &point, const QVariant &value, const Style &style);
    void centre(QQuickItem *item, const QVector2D &point) const;

    QPointer<QQuickItem> m_chart;
    QPointer<QQmlComponent> m_component;
    std::vector<Entry> m_entries;
};

} // namespace Plotvane
