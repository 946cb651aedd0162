/*
 * Places visible children of positive implicit size in equal cells. Changes to children, hints or
 * spacing request a polish, whose layOut call collects the children, lets calculateColumns choose
 * the grid, then sets positions and widths. A new width after completion also lays out at once,
 * without the implicit size.
 */
#pragma once

#include "legendlayoutattached.h"
#include "plotvanecontrolsglobal.h"

#include <QtQuick/QQuickItem>

namespace Plotvane {

// Arranges its children in a grid of equally wide cells; the column count follows from the
// width available and the children's width hints (LegendLayout.minimumWidth and so on).
class PLOTVANECONTROLS_EXPORT LegendLayout : public QQuickItem
{
    Q_OBJECT
    QML_ELEMENT
    QML_ATTACHED(Plotvane::LegendLayoutAttached)
    Q_PROPERTY(qreal horizontalSpacing READ horizontalSpacing WRITE setHorizontalSpacing NOTIFY horizontalSpacingChanged)
    Q_PROPERTY(qreal verticalSpacing READ verticalSpacing WRITE setVerticalSpacing NOTIFY verticalSpacingChanged)
    Q_PROPERTY(qreal preferredWidth READ preferredWidth NOTIFY preferredWidthChanged)

public:
    explicit LegendLayout(QQuickItem *parent = nullptr);

    qreal horizontalSpacing() const { return m_horizontalSpacing; }
    void setHorizontalSpacing(qreal spacing);

    qreal verticalSpacing() const { return m_verticalSpacing; }
    void setVerticalSpacing(qreal spacing);

    qreal preferredWidth() const { return m_preferredWidth; }

    static LegendLayoutAttached *qmlAttachedProperties(QObject *object);

Q_SIGNALS:
    void horizontalSpacingChanged();
    void verticalSpacingChanged();
    void preferredWidthChanged();

protected:
    void componentComplete() override;
    void geometryChange(const QRectF &newGeometry, const QRectF &oldGeometry) override;
    void itemChange(ItemChange change, const ItemChangeData &data) override;
    void updatePolish() override;

private:
    // Five children in three columns give ceil(5 / 3) = 2 rows; the zeros stand for no children.
    struct Grid
    {
        int columns = 0;
        int rows = 0;
        qreal itemWidth = 0.0;
        qreal itemHeight = 0.0;
    };

    void layOut(bool withImplicitSize);
    QList<QQuickItem *> countedChildren() const;
    // May emit preferredWidthChanged, so handlers can run before layOut has placed a child.
    Grid calculateColumns(const QList<QQuickItem *> &children);

    qreal m_horizontalSpacing = 0.0;
    qreal m_verticalSpacing = 0.0;
    qreal m_preferredWidth = 0.0;
    bool m_completed = false;
    // Set while layOut runs, so a width change it causes only requests a polish instead of nesting
    // another layout.
    bool m_layingOut = false;
};

} // namespace Plotvane
