#pragma once

#include "plotvanecontender.h"

struct BenchResults;

// Plotvane fed through ArraySource::setValues(), as the row "ArraySource::setValues", with every
// chart's animation group made and switched off again: what a chart pays per frame for
// animation that is off. Its data cost over that row's in the same rounds is the figure.
class AnimationOffContender : public PlotvaneContender
{
public:
    AnimationOffContender(QPoint position, QSize size);

    static QString staticKey();
    QString key() const override;
    QString title() const override;

    bool build(const ChartShape &shape, const DataSet &data, QString *reason) override;

    // The Markdown table of this row's data cost over the plain row's, per live scene.
    static QString table(const BenchResults &results);
};
