# Qt's headers, parsed once per library instead of once per source: they are most of what
# every source, generated ones included, compiles. (GCC refuses to share one library's header
# with the other: their export macros are defined differently.)
function(plotvane_precompile_qt_headers target)
    target_precompile_headers(${target} PRIVATE
        <QtCore/QObject>
        <QtCore/QPointer>
        <QtCore/QVariant>
        <QtGui/QColor>
        <QtQml/qqml.h>
        <QtQml/QQmlComponent>
        <QtQml/QQmlEngine>
        <QtQuick/QQuickItem>
        <QtQuick/QSGGeometryNode>
        <QtQuick/QSGMaterial>
    )
endfunction()
