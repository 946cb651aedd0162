pragma Singleton
import QtQuick

// Sizes and colours of the controls: the toolkit's when LanyxTheme loads, else built-in ones.
QtObject {
    id: theme

    // LanyxTheme.qml is compiled first and handed to the loader only when it is ready: a
    // loader given the file directly would print the failed toolkit import at every start
    // of every application that lacks the toolkit. A toolkit that is there but fails to
    // load is still reported.
    property Loader lanyxThemeLoader: Loader {
        sourceComponent: {
            const component = Qt.createComponent(Qt.resolvedUrl("LanyxTheme.qml"), Component.PreferSynchronous, theme)
            if (component.status === Component.Ready)
                return component
            const errors = component.errorString()
            if (!/module "org\.orvik\.lanyx" is not installed/.test(errors))
                console.warn(errors)
            return null
        }
    }

    property real gridUnit: lanyxThemeLoader.item?.gridUnit ?? 20
    property real smallSpacing: lanyxThemeLoader.item?.smallSpacing ?? 5
    property real largeSpacing: lanyxThemeLoader.item?.largeSpacing ?? 10
    property real cornerRadius: lanyxThemeLoader.item?.cornerRadius ?? 5
    property real smallIconSize: lanyxThemeLoader.item?.smallIconSize ?? 16
    property color highlightColor: lanyxThemeLoader.item?.highlightColor ?? "blue"
    property color backgroundColor: lanyxThemeLoader.item?.backgroundColor ?? "white"

    // Whether the controls draw on a dark background: follows the background unless set, so that
    // assigning a dark backgroundColor alone turns text, grid and palette light.
    property bool dark: lanyxThemeLoader.item?.dark ?? backgroundColor.hslLightness < 0.5
    // At least 4.5 : 1 against the built-in light and the gallery's dark background.
    property color textColor: lanyxThemeLoader.item?.textColor ?? (dark ? "#e8e8ea" : "#202124")
    property color secondaryTextColor: lanyxThemeLoader.item?.secondaryTextColor ?? (dark ? "#a8abb3" : "#5f6368")
    // Grid lines stay quieter than the data: the text colour faded into the background.
    property color gridColor: Qt.tint(backgroundColor, dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.2))
    property color minorGridColor: Qt.tint(backgroundColor, dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.08))
    // Series colours of distinct hues, each at least 3 : 1 against white and against dark
    // backgrounds such as #2a2c33 (their luminance lies between 0.2 and 0.26).
    property var seriesColors: ["#327be2", "#e24612", "#0c9222", "#a65bdc", "#b36f0f", "#0b8e8e", "#ec1882",
                                "#84840b"]

    // A value that becomes a size: finite and not negative, at most limit; anything else is
    // the fallback. Theme values are assigned by applications and toolkits unchecked.
    function boundedSize(value, fallback, limit) {
        return Number.isFinite(value) && value >= 0 ? Math.min(value, limit) : fallback
    }
}
