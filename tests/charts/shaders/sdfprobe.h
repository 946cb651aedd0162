#pragma once

#include <QtGui/QColor>
#include <QtGui/QVector2D>
#include <QtGui/QVector4D>
#include <QtQuick/QQuickItem>

// Test item whose fragment shader calls one function of the library's SDF include and
// paints the item with the outcome: distances and angles encoded as a colour (see
// sdfprobe.frag), sdf_render's result as it is.
class SdfProbe : public QQuickItem
{
    Q_OBJECT

public:
    // Must match the constants in sdfprobe.frag.
    enum Function : qint32 {
        Rectangle,     // sdf_rectangle(point, args.xy)
        Round,         // sdf_round(args.x, args.y)
        Annular,       // sdf_annular(args.x, args.y)
        TorusSegment,  // sdf_torus_segment(point, args.x, args.y, args.z, args.w)
        Render,        // sdf_render(args.x, args.y, sourceColor, sdfColor, args.z, args.w)
        RenderDefault, // sdf_render(field, sourceColor, sdfColor), field = args.x + args.y per pixel
    };
    // What a torus probe shows: the distance or the angles written back.
    enum Result : qint32 { Distance, Start, End };

    struct Probe
    {
        Function function = Rectangle;
        Result result = Distance;
        QVector2D point;
        QVector4D args;
        QColor sourceColor;
        QColor sdfColor;
    };

    explicit SdfProbe(QQuickItem *parent = nullptr);

    void setProbe(const Probe &probe);

    // The pixel (in item coordinates) at whose centre the RenderDefault field equals args.x.
    QPoint probedPixel() const;

protected:
    QSGNode *updatePaintNode(QSGNode *node, UpdatePaintNodeData *data) override;

private:
    Probe m_probe;
};
