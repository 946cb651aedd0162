#pragma once

#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace LanyxStandIn {

// Units.iconSizes: only the one size the controls read.
class IconSizes : public QObject
{
    Q_OBJECT
    QML_ANONYMOUS
    Q_PROPERTY(int small READ small CONSTANT)

public:
    using QObject::QObject;
    int small() const { return 22; }
};

} // namespace LanyxStandIn
