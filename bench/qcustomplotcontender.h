#pragma once

#include "contender.h"

#include <QtCore/QPointer>
#include <QtCore/QVector>

#include <memory>

class QCustomPlot;
class QCPBarsGroup;
class QCPBars;
class QCPGraph;

// QCustomPlot in a real widget window: data through setData() with vectors, each frame a
// replot(rpImmediateRefresh) followed by the event processing that puts it on screen.
class QCustomPlotContender : public Contender
{
public:
    QCustomPlotContender(QPoint position, QSize size);
    ~QCustomPlotContender() override;

    QString key() const override { return QStringLiteral("qcustomplot"); }
    QString title() const override { return QStringLiteral("QCustomPlot"); }
    bool supports(ChartKind kind, QString *reason) const override;

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    QImage picture() override;
    QImage settledPicture() override;
    void clear() override;
    void presentOnce() override;
    QRectF plotArea(const ChartShape &shape) const override;

private:
    void feed(const DataSet &data);

    std::unique_ptr<QCustomPlot> m_plot;
    ChartKind m_kind = ChartKind::Lines;
    QVector<double> m_keys;
    QList<QVector<double>> m_values; // reused every frame, so the copy does not allocate
    QList<QPointer<QCPGraph>> m_graphs;
    QList<QPointer<QCPBars>> m_bars;
    QPointer<QCPBarsGroup> m_barsGroup;
};
