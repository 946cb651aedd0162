#pragma once

#include "quickcontender.h"

#include <QtCore/QPointer>

class BenchSource;

// Plotvane's charts from a QML scene loaded at run time, fed through BenchSource. A chart
// type that this build does not have makes build() fail with the engine's message.
class PlotvaneContender : public QuickContender
{
public:
    PlotvaneContender(QPoint position, QSize size);

    QString key() const override { return QStringLiteral("plotvane"); }
    QString title() const override { return QStringLiteral("Plotvane"); }

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    void clear() override;
    QRectF plotArea(const ChartShape &shape) const override;

    // A frame whose data did not change: the chart is asked to repaint and nothing else.
    FrameTiming unchangedFrame();

    static QByteArray sceneFor(const ChartShape &shape);

private:
    void feed(const DataSet &data);

    QList<QPointer<BenchSource>> m_sources;
};
