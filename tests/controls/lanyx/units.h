#pragma once

#include "iconsizes.h"

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace LanyxStandIn {

// The toolkit's sizes, all different from the controls' built-in ones so that a test can
// tell them apart.
class Units : public QObject
{
    Q_OBJECT
    QML_ELEMENT
    QML_SINGLETON
    Q_PROPERTY(qreal gridUnit READ gridUnit CONSTANT)
    Q_PROPERTY(qreal smallSpacing READ smallSpacing CONSTANT)
    Q_PROPERTY(qreal largeSpacing READ largeSpacing CONSTANT)
    Q_PROPERTY(qreal cornerRadius READ cornerRadius CONSTANT)
    Q_PROPERTY(LanyxStandIn::IconSizes *iconSizes READ iconSizes CONSTANT)

public:
    using QObject::QObject;
    qreal gridUnit() const { return 18; }
    qreal smallSpacing() const { return 4; }
    qreal largeSpacing() const { return 8; }
    qreal cornerRadius() const { return 3; }
    IconSizes *iconSizes() { return &m_iconSizes; }

private:
    IconSizes m_iconSizes;
};

} // namespace LanyxStandIn
