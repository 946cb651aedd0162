#pragma once

#include "contender.h"
#include "quickhost.h"

#include <QtCore/QPointer>

class BenchSource;

// Plotvane's charts from a QML scene loaded at run time, fed through BenchSource. A chart
// type that this build does not have makes build() fail with the engine's message.
class PlotvaneContender : public Contender
{
public:
    PlotvaneContender(QPoint position, QSize size);

    QString key() const override { return QStringLiteral("plotvane"); }
    QString title() const override { return QStringLiteral("Plotvane"); }

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;
    FrameTiming frame(const DataSet &data) override;
    QImage picture() override { return m_host.grab(); }
    QImage settledPicture() override { return m_host.settledGrab(); }
    void clear() override;
    void presentOnce() override { m_host.frame(); }

    QuickHost &host() { return m_host; }

    // A frame whose data did not change: the chart is asked to repaint and nothing else.
    FrameTiming unchangedFrame();

    static QByteArray sceneFor(const ChartShape &shape);

private:
    void feed(const DataSet &data);

    QuickHost m_host;
    QList<QPointer<BenchSource>> m_sources;
};
