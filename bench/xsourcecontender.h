#pragma once

#include "plotvanecontender.h"

#include <memory>

namespace Plotvane {
class ArraySource;
}

// Plotvane's line chart fed as ArraySource::setValues does, its points placed by an x source
// of increasing, unevenly spaced x values that stay while the values change: the cost of
// placing by x beside the same lines at their indices.
class XSourceContender : public PlotvaneContender
{
public:
    XSourceContender(QPoint position, QSize size);
    ~XSourceContender() override;

    QString key() const override;
    QString title() const override;
    bool supports(ChartKind kind, QString *reason) const override;
    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;

private:
    std::unique_ptr<Plotvane::ArraySource> m_xSource;
};
