#pragma once

#include "quickcontender.h"

#include <QtCharts/QBarSeries>
#include <QtCharts/QBarSet>
#include <QtCharts/QPieSlice>
#include <QtCharts/QValueAxis>
#include <QtCharts/QXYSeries>
#include <QtCore/QPointer>

// Qt Charts' QML ChartView, with its line series drawn by QPainter (raster) or by OpenGL.
// The data goes in through each series type's fastest public path.
class QtChartsContender : public QuickContender
{
public:
    QtChartsContender(bool openGL, QPoint position, QSize size);

    QString key() const override;
    QString title() const override;
    bool supports(ChartKind kind, QString *reason) const override;

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    void clear() override;
    QRectF plotArea(const ChartShape &shape) const override;

    QByteArray sceneFor(const ChartShape &shape) const;

private:
    void feed(const DataSet &data);
    QList<QBarSet *> barSets(const DataSet &data);
    QObject *seriesAt(int index) const;

    bool m_openGL;
    ChartKind m_kind = ChartKind::Lines;
    QList<QPointer<QXYSeries>> m_lines;
    QPointer<QValueAxis> m_axisX; // a control's axes
    QPointer<QValueAxis> m_axisY;
    QPointer<QBarSeries> m_barSeries;
    QList<QPointer<QBarSet>> m_barSets;
    QList<QList<QPointer<QPieSlice>>> m_slices;
};
