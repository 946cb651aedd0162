#pragma once

#include <QtCore/QStringList>

// The controls module's qmldir line by line, as the build generates it and as it is installed.
// The dependency on the charts module lets tools resolve the charts' types that the controls'
// type information names (GridLines.chart, AxisLabels.source).
inline QStringList expectedControlsQmldir()
{
    return {
        QStringLiteral("module org.orvik.plotvane.controls"),
        QStringLiteral("linktarget PlotvaneControlsplugin"),
        QStringLiteral("optional plugin qml_org_orvik_plotvane_controls_PlotvaneControlsplugin"),
        QStringLiteral("classname org_orvik_plotvane_controlsPlugin"),
        QStringLiteral("typeinfo PlotvaneControls.qmltypes"),
        QStringLiteral("depends QtCore"),
        QStringLiteral("depends QtQuick"),
        QStringLiteral("depends org.orvik.plotvane"),
        QStringLiteral("prefer :/qt/qml/org/orvik/plotvane/controls/"),
        QStringLiteral("BarChartControl 1.0 BarChartControl.qml"),
        QStringLiteral("ChartHover 1.0 ChartHover.qml"),
        QStringLiteral("Legend 1.0 Legend.qml"),
        QStringLiteral("LegendDelegate 1.0 LegendDelegate.qml"),
        QStringLiteral("LineChartControl 1.0 LineChartControl.qml"),
        QStringLiteral("PieChartControl 1.0 PieChartControl.qml"),
        QStringLiteral("singleton Theme 1.0 Theme.qml"),
        QStringLiteral("LanyxTheme 1.0 LanyxTheme.qml"),
    };
}

// The eight QML files of the component bundle, in qmldir order.
inline QStringList controlsQmlFiles()
{
    return {
        QStringLiteral("BarChartControl.qml"), QStringLiteral("ChartHover.qml"),      QStringLiteral("Legend.qml"),          QStringLiteral("LegendDelegate.qml"), QStringLiteral("LineChartControl.qml"),
        QStringLiteral("PieChartControl.qml"), QStringLiteral("Theme.qml"),          QStringLiteral("LanyxTheme.qml"),
    };
}
