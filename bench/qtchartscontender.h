#pragma once

#include "contender.h"
#include "quickhost.h"

#include <QtCharts/QBarSet>
#include <QtCharts/QPieSlice>
#include <QtCharts/QXYSeries>
#include <QtCore/QPointer>

// Qt Charts' QML ChartView, with its line series drawn by QPainter (raster) or by OpenGL.
// The data goes in through each series type's fastest public path.
class QtChartsContender : public Contender
{
public:
    QtChartsContender(bool openGL, QPoint position, QSize size);

    QString key() const override;
    QString title() const override;
    bool supports(ChartKind kind, QString *reason) const override;

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    QImage picture() override { return m_host.grab(); }
    QImage settledPicture() override { return m_host.settledGrab(); }
    void clear() override;
    void presentOnce() override { m_host.frame(); }

    QByteArray sceneFor(const ChartShape &shape) const;

private:
    void feed(const DataSet &data);
    QObject *seriesAt(int index) const;

    bool m_openGL;
    QuickHost m_host;
    ChartKind m_kind = ChartKind::Lines;
    QList<QPointer<QXYSeries>> m_lines;
    QList<QPointer<QBarSet>> m_barSets;
    QList<QList<QPointer<QPieSlice>>> m_slices;
};
