/*
 * Gives the defaults that a contender overrides where they do not hold: every chart kind
 * supported, plot area unknown, no application data made.
 */
#include "contender.h"

bool Contender::supports(ChartKind, QString *) const
{
    return true;
}

QRectF Contender::plotArea(const ChartShape &) const
{
    return {};
}

bool Contender::makeApplicationData(const DataSet &)
{
    return false;
}

QList<QColor> benchPalette()
{
    return {QColor(0xe6194b), QColor(0x3cb44b), QColor(0x4363d8), QColor(0xf58231),
            QColor(0x911eb4), QColor(0x14b8c8), QColor(0xf032e6), QColor(0x9bc42a)};
}
