#pragma once

#include "chartdatasource.h"
#include "plotvaneglobal.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/QQmlListProperty>
#include <QtQuick/QQuickItem>

namespace Plotvane {

// Abstract base of every chart item: it holds the sources that feed the chart and funnels
// every change of them into dataChanged(), which runs the concrete chart's onDataChanged().
class PLOTVANE_EXPORT Chart : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_UNCREATABLE("Base class")
    Q_PROPERTY(Plotvane::ChartDataSource *nameSource READ nameSource WRITE setNameSource NOTIFY nameSourceChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *shortNameSource READ shortNameSource WRITE setShortNameSource NOTIFY shortNameSourceChanged)
    Q_PROPERTY(Plotvane::ChartDataSource *colorSource READ colorSource WRITE setColorSource NOTIFY colorSourceChanged)
    Q_PROPERTY(QQmlListProperty<Plotvane::ChartDataSource> valueSources READ valueSourcesProperty NOTIFY valueSourcesChanged)
    Q_PROPERTY(IndexingMode indexingMode READ indexingMode WRITE setIndexingMode NOTIFY indexingModeChanged)
    Q_PROPERTY(int highlight READ highlight WRITE setHighlight RESET resetHighlight NOTIFY highlightChanged)

public:
    // Which index of the name, short-name and colour sources a value uses.
    enum IndexingMode : qint32 {
        IndexSourceValues = 1, // the value's index within its own source
        IndexEachSource,       // the index of the value's source
        IndexAllValues,        // a running count over all values
    };
    Q_ENUM(IndexingMode)

    explicit Chart(QQuickItem *parent = nullptr);

    ChartDataSource *nameSource() const { return m_nameSource; }
    void setNameSource(ChartDataSource *source);

    ChartDataSource *shortNameSource() const { return m_shortNameSource; }
    void setShortNameSource(ChartDataSource *source);

    ChartDataSource *colorSource() const { return m_colorSource; }
    void setColorSource(ChartDataSource *source);

    QList<ChartDataSource *> valueSources() const { return m_valueSources; }
    QQmlListProperty<ChartDataSource> valueSourcesProperty();

    IndexingMode indexingMode() const { return m_indexingMode; }
    void setIndexingMode(IndexingMode mode);

    int highlight() const { return m_highlight; }
    void setHighlight(int highlight);
    void resetHighlight();

    Q_INVOKABLE void insertValueSource(int index, ChartDataSource *source);
    Q_INVOKABLE void removeValueSource(int index);
    Q_INVOKABLE void removeValueSource(QObject *source);

    // The sources whose changes the chart follows: its value sources and its colour source.
    QList<const QObject *> inputs() const;

    // Saturation, lightness and alpha halved: how entries other than the highlighted one look.
    static QColor desaturate(const QColor &color);

Q_SIGNALS:
    void nameSourceChanged();
    void shortNameSourceChanged();
    void colorSourceChanged();
    void valueSourcesChanged();
    void indexingModeChanged();
    void highlightChanged();
    void dataChanged();

protected:
    void componentComplete() override;
    virtual void onDataChanged() = 0;
    // Runs onDataChanged(), or, from inside it, has it run once more afterwards.
    void processDataChange();

private:
    bool refusesSource(const ChartDataSource *source) const;
    void updateConnections(ChartDataSource *source);
    void onValueSourceDestroyed(QObject *source);
    void setDataSource(QPointer<ChartDataSource> &member, ChartDataSource *source,
                       void (Chart::*changed)());

    static void appendValueSource(QQmlListProperty<ChartDataSource> *list, ChartDataSource *source);
    static qsizetype valueSourceCount(QQmlListProperty<ChartDataSource> *list);
    static ChartDataSource *valueSourceAt(QQmlListProperty<ChartDataSource> *list, qsizetype index);
    static void clearValueSources(QQmlListProperty<ChartDataSource> *list);
    static void replaceValueSource(QQmlListProperty<ChartDataSource> *list, qsizetype index,
                                   ChartDataSource *source);
    static void removeLastValueSource(QQmlListProperty<ChartDataSource> *list);

    QPointer<ChartDataSource> m_nameSource;
    QPointer<ChartDataSource> m_shortNameSource;
    QPointer<ChartDataSource> m_colorSource;
    // Never holds a null; a destroyed source leaves through its destroyed() signal.
    QList<ChartDataSource *> m_valueSources;
    IndexingMode m_indexingMode = IndexEachSource;
    int m_highlight = -1;
    // A change that arrives while onDataChanged() runs is taken up by another pass after it.
    bool m_processing = false;
    bool m_changePending = false;
};

} // namespace Plotvane
