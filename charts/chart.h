#pragma once

#include "chartanimationgroup.h"
#include "chartdatasource.h"
#include "plotvaneglobal.h"

#include <QtCore/QPointer>
#include <QtGui/QColor>
#include <QtQml/QQmlListProperty>
#include <QtQuick/QQuickItem>

#include <memory>

namespace Plotvane {

class ValueAnimator;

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
    Q_PROPERTY(QColor dimColor READ dimColor WRITE setDimColor RESET resetDimColor NOTIFY dimColorChanged)
    Q_PROPERTY(QList<int> hiddenSeries READ hiddenSeries WRITE setHiddenSeries NOTIFY hiddenSeriesChanged)
    Q_PROPERTY(bool freezeRangeOnHide READ freezeRangeOnHide WRITE setFreezeRangeOnHide NOTIFY freezeRangeOnHideChanged)
    Q_PROPERTY(QString title READ title WRITE setTitle NOTIFY titleChanged)
    Q_PROPERTY(QString summary READ summary NOTIFY summaryChanged)
    Q_PROPERTY(Plotvane::ChartAnimationGroup *animation READ animation CONSTANT)

public:
    // Which index of the name, short-name and colour sources a value uses.
    enum IndexingMode : qint32 {
        IndexSourceValues = 1, // the value's index within its own source
        IndexEachSource,       // the index of the value's source
        IndexAllValues,        // a running count over all values
    };
    Q_ENUM(IndexingMode)

    // For chart implementations: what a polish pass has to redo, read the values again or
    // only restyle what was read (a change of highlight or colours).
    enum class Change : quint8 {
        Values = 0x1, // the sources' values and the ranges
        Style = 0x2,  // colours and highlight only
        Layout = 0x4, // what is derived from the values, as after a resize: the ranges stay
        Animation = 0x8, // the animation moved on: the shown values follow, nothing is read
    };
    Q_DECLARE_FLAGS(Changes, Change)

    explicit Chart(QQuickItem *parent = nullptr);
    ~Chart() override;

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

    // The background the entries other than the highlighted one are dimmed toward, only as far
    // as they stay readable on it (on a dark background above all). Unset (an invalid colour,
    // the default), they are desaturate()d.
    QColor dimColor() const { return m_dimColor; }
    void setDimColor(const QColor &color);
    void resetDimColor();

    // The value sources left out of the picture, by their index in valueSources, ascending and
    // without repeats. An index past the end of the list waits for its source: a list that
    // grows, or is assigned anew, keeps them. Inserting or removing one source moves the
    // indices after it along, so that they stay with their sources.
    QList<int> hiddenSeries() const { return m_hiddenSeries; }
    void setHiddenSeries(const QList<int> &series);
    Q_INVOKABLE bool isSeriesHidden(int index) const;
    Q_INVOKABLE void setSeriesHidden(int index, bool hidden);
    // Whether the automatic ranges keep counting the hidden sources, so that the axes stay put
    // while series are switched off and on. By default they follow the visible ones.
    bool freezeRangeOnHide() const { return m_freezeRangeOnHide; }
    void setFreezeRangeOnHide(bool freeze);

    // What the chart is called, for screen readers and whatever else names it.
    QString title() const { return m_title; }
    void setTitle(const QString &title);
    // What the chart shows in a sentence, for screen readers: its kind, how many series, each
    // series' name with its range or total. Made by the pass from what it read anyway.
    QString summary() const { return m_summary; }
    // How new values are shown: at once (the default) or moving there over a duration.
    // Made on first use, so a chart that never animates carries none of it.
    ChartAnimationGroup *animation() const;

    Q_INVOKABLE void insertValueSource(int index, ChartDataSource *source);
    Q_INVOKABLE void removeValueSource(int index);
    Q_INVOKABLE void removeValueSource(QObject *source);

    // The sources whose changes the chart follows: its value sources and its colour source.
    virtual QList<const QObject *> inputs() const;

    // Saturation, lightness and alpha halved: how entries other than the highlighted one look.
    static QColor desaturate(const QColor &color);

Q_SIGNALS:
    void nameSourceChanged();
    void shortNameSourceChanged();
    void colorSourceChanged();
    void valueSourcesChanged();
    void indexingModeChanged();
    void highlightChanged();
    void dimColorChanged();
    void hiddenSeriesChanged();
    void freezeRangeOnHideChanged();
    void titleChanged();
    void summaryChanged();
    void dataChanged();

protected:
    void componentComplete() override;
    // The sources that count for the automatic ranges: the visible ones, or all when frozen.
    QList<ChartDataSource *> rangeSources() const;
    virtual void onDataChanged() = 0;
    // Runs onDataChanged(), or, from inside it, has it run once more afterwards.
    void processDataChange();

    // The rhythm of every chart: a change marks what is out of date and schedules one polish
    // pass, however many signals arrive before the frame; the pass reads the sources. The
    // item is marked for repaint here, never from the pass: an update() asked for while the
    // window polishes makes both render loops present another frame for the same change.
    void scheduleChange(Changes changes);
    // What the dataChanged() being processed stands for: Style while a setter that only
    // restyles announces it, else Values.
    Changes announcedChange() const { return m_announcedChange; }
    // Called by updatePolish() around its work: takes the changes to process, and, at the
    // end, schedules what arrived meanwhile for the next turn of the event loop. Handlers of
    // the signals the pass emits, and sources that signal while they are read, must not start
    // the pass again from inside it: that would never leave the window's polish loop.
    Changes beginPass();
    void endPass();
    bool inPass() const { return m_inPass; }
    // Moving to new values. A pass that reads values asks animatesValues() first: when it
    // does, it keeps what it showed, reads, and calls startValueAnimation(); every tick
    // after that schedules a Change::Animation pass, which shows the step at
    // valueAnimationProgress() of the values it holds. Off, none of it runs.
    bool animatesValues() const { return m_animation && m_animation->animates(); }
    void startValueAnimation();
    void stopValueAnimation();
    bool valueAnimationRunning() const;
    // Eased: 0 at the start, 1 at the end and when nothing moves.
    double valueAnimationProgress() const;
    // For charts that draw nothing without a colour source: says so, once in the chart's life,
    // when values arrive without one.
    void warnWithoutColorSource(const char *typeName);
    // Runs a pending pass at once: for readers of the derived data that cannot wait for a
    // frame (code and tests without a window). Never from the render thread.
    void flushChanges() const;
    // Axis labels run the pass ahead of the frame, so that their texts and places are set
    // before Qt's polish pass (where a first change asks the basic render loop for a frame more).
    friend class AxisLabels;
    // For the pass: the summary as it now reads; announced only when the text changes.
    void setSummary(const QString &summary);

private:
    bool refusesSource(const ChartDataSource *source) const;
    void announceStyleChange();
    void forwardSourceChange(ChartDataSource *source);
    void updateConnections(ChartDataSource *source);
    void onValueSourceDestroyed(QObject *source);
    void applyHiddenSeries(QList<int> series);
    // dataChanged(), valueSourcesChanged() and, when the hidden indices moved, hiddenSeriesChanged().
    void announceListChange(const QList<int> &hiddenBefore);
    // Keeps the hidden indices with their sources when the source at index comes (+1) or goes (-1).
    void shiftHiddenSeries(qsizetype index, int by);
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
    QColor m_dimColor;
    QList<int> m_hiddenSeries;
    bool m_freezeRangeOnHide = false;
    QString m_title;
    QString m_summary;
    bool m_warnedWithoutColors = false;
    // A change that arrives while onDataChanged() runs is taken up by another pass after it.
    bool m_processing = false;
    bool m_changePending = false;
    // A source's dataChanged() is forwarded as the chart's: one that arrives while it is being
    // forwarded is forwarded once more afterwards, a bounded number of times.
    bool m_forwarding = false;
    bool m_forwardPending = false;
    Changes m_announcedChange = Change::Values;
    Changes m_pendingChanges;
    bool m_inPass = false;
    bool m_deferredPassQueued = false;
    mutable std::unique_ptr<ChartAnimationGroup> m_animation;
    std::unique_ptr<ValueAnimator> m_animator;
};

Q_DECLARE_OPERATORS_FOR_FLAGS(Chart::Changes)

} // namespace Plotvane
