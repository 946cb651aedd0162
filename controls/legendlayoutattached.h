/*
 * Holds the width limits that LegendLayout reads from a child when it sizes cells and children.
 * The getters alone cannot tell a hint of 0 from a missing one, so the layout asks the matching
 * query first wherever the two must differ.
 */
#pragma once

#include "plotvanecontrolsglobal.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

#include <optional>

namespace Plotvane {

// Width hints a child gives its LegendLayout. Each starts unset and reads as 0 until set.
class PLOTVANECONTROLS_EXPORT LegendLayoutAttached : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(qreal minimumWidth READ minimumWidth WRITE setMinimumWidth NOTIFY minimumWidthChanged)
    Q_PROPERTY(qreal preferredWidth READ preferredWidth WRITE setPreferredWidth NOTIFY preferredWidthChanged)
    Q_PROPERTY(qreal maximumWidth READ maximumWidth WRITE setMaximumWidth NOTIFY maximumWidthChanged)

public:
    explicit LegendLayoutAttached(QObject *parent = nullptr);

    qreal minimumWidth() const { return m_minimumWidth.value_or(0.0); }
    void setMinimumWidth(qreal width);
    // While this is false, the column search uses the child's implicit width as its minimum.
    bool isMinimumWidthSet() const { return m_minimumWidth.has_value(); }

    qreal preferredWidth() const { return m_preferredWidth.value_or(0.0); }
    void setPreferredWidth(qreal width);
    bool isPreferredWidthSet() const { return m_preferredWidth.has_value(); }

    qreal maximumWidth() const { return m_maximumWidth.value_or(0.0); }
    void setMaximumWidth(qreal width);
    bool isMaximumWidthSet() const { return m_maximumWidth.has_value(); }

Q_SIGNALS:
    void minimumWidthChanged();
    void preferredWidthChanged();
    void maximumWidthChanged();

private:
    // No method empties these again: once assigned, a hint stays set, even at 0.
    std::optional<qreal> m_minimumWidth;
    std::optional<qreal> m_preferredWidth;
    std::optional<qreal> m_maximumWidth;
};

} // namespace Plotvane
