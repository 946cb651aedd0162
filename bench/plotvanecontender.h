#pragma once

#include "quickcontender.h"

#include <QtCore/QPointer>
#include <QtQml/QJSValue>

// Plotvane's charts from a QML scene loaded at run time. The values go in the way one kind of
// application hands them over:
// - ArrayFromQml: ArraySource, a JavaScript array of numbers assigned to its array property,
//   as QML code does (the arrays are built before the frame starts, as the application's own
//   data: the frame pays for the engine's conversion and everything after it);
// - TypedArrayFromQml: the same with a Float64Array, the fastest way in from QML;
// - ArrayFromCpp: ArraySource, doubles through its C++ setValues();
// - BenchSource: the bench's own C++ data source of plain doubles with precomputed extremes.
// A control is a LineChartControl with its axes, grid and legend, its y range set every frame.
// A chart type that this build does not have makes build() fail with the engine's message.
class PlotvaneContender : public QuickContender
{
public:
    enum class Feed { ArrayFromQml, TypedArrayFromQml, ArrayFromCpp, BenchSource };

    PlotvaneContender(Feed feed, QPoint position, QSize size);

    QString key() const override;
    QString title() const override;

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    void clear() override;
    QRectF plotArea(const ChartShape &shape) const override;
    bool makeApplicationData(const DataSet &data) override;
    void dropApplicationData() override;

    // A frame whose data did not change: the chart is asked to repaint and nothing else.
    FrameTiming unchangedFrame();

    QByteArray sceneFor(const ChartShape &shape) const;

private:
    void prepare(const DataSet &data);
    void feed(const DataSet &data);

    Feed m_feed;
    QList<QPointer<QObject>> m_sources;
    // A control's y range, set every frame (from QML for the QML feed, as JavaScript sees it).
    QPointer<QObject> m_range;
    QJSValue m_scriptRange;
    bool fromScript() const { return m_feed == Feed::ArrayFromQml || m_feed == Feed::TypedArrayFromQml; }

    // The QML feeds: each source as JavaScript sees it, and the arrays of the next frame.
    QList<QJSValue> m_scriptSources;
    QList<QJSValue> m_scriptArrays;
};
