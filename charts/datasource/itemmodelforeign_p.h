#pragma once

#include <QtCore/QAbstractItemModel>
#include <QtCore/QObject>
#include <QtQml/qqmlregistration.h>

namespace Plotvane {

// Qt 6.4 describes QAbstractItemModel in no module's type information, so qmllint cannot
// check ModelSource's model property nor a model's invokables; the module describes it.
struct ItemModelForeign
{
    Q_GADGET
    QML_FOREIGN(QAbstractItemModel)
    QML_ANONYMOUS
};

} // namespace Plotvane
