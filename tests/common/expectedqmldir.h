#pragma once

#include <QtCore/QStringList>

// The charts module's qmldir line by line, as the build generates it and as it is installed:
// the same file wherever an application meets the module.
inline QStringList expectedQmldir()
{
    return {
        QStringLiteral("module org.orvik.plotvane"),
        QStringLiteral("linktarget Plotvaneplugin"),
        QStringLiteral("optional plugin qml_org_orvik_plotvane_Plotvaneplugin"),
        QStringLiteral("classname org_orvik_plotvanePlugin"),
        QStringLiteral("typeinfo Plotvane.qmltypes"),
        QStringLiteral("depends QtQuick"),
        QStringLiteral("prefer :/qt/qml/org/orvik/plotvane/"),
    };
}
