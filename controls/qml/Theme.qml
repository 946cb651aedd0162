pragma Singleton
import QtQuick

// Sizes and colours of the controls: the toolkit's when LanyxTheme loads, else built-in ones.
/*!
    \qmltype Theme
    \inqmlmodule org.orvik.plotvane.controls
    \brief The controls' sizes and colours: a singleton.

    Its values are the \c org.orvik.lanyx toolkit's when that is installed (through
    LanyxTheme), else built-in ones, or whatever an application assigns:
    \c{Theme.backgroundColor = "#2a2c33"}. A dark background alone turns \l dark on, and with
    it the text, grid and series colours.
*/
QtObject {
    id: theme

    // LanyxTheme.qml is compiled first and handed to the loader only when it is ready: a
    // loader given the file directly would print the failed toolkit import at every start
    // of every application that lacks the toolkit. A toolkit that is there but fails to
    // load is still reported.
    /*!
        \qmlproperty Loader Theme::lanyxThemeLoader
        Loads LanyxTheme when the toolkit is installed; its item, if any, supplies the values.
    */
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

    /*!
        \qmlproperty real Theme::gridUnit
        The unit of the controls' sizes; 20 built in.
    */
    property real gridUnit: lanyxThemeLoader.item?.gridUnit ?? 20
    /*!
        \qmlproperty real Theme::smallSpacing
        A small gap; 5 built in.
    */
    property real smallSpacing: lanyxThemeLoader.item?.smallSpacing ?? 5
    /*!
        \qmlproperty real Theme::largeSpacing
        A large gap; 10 built in.
    */
    property real largeSpacing: lanyxThemeLoader.item?.largeSpacing ?? 10
    /*!
        \qmlproperty real Theme::cornerRadius
        The radius of rounded corners, also the width of a legend's colour bar; 5 built in.
    */
    property real cornerRadius: lanyxThemeLoader.item?.cornerRadius ?? 5
    /*!
        \qmlproperty real Theme::smallIconSize
        The size of small icons (the legend's scroll arrows); 16 built in, at most 128 used.
    */
    property real smallIconSize: lanyxThemeLoader.item?.smallIconSize ?? 16
    /*!
        \qmlproperty color Theme::highlightColor
        The accent colour, the controls' default \c color; blue built in.
    */
    property color highlightColor: lanyxThemeLoader.item?.highlightColor ?? "blue"
    /*!
        \qmlproperty color Theme::backgroundColor
        The background the controls sit on; white built in.
    */
    property color backgroundColor: lanyxThemeLoader.item?.backgroundColor ?? "white"

    // Whether the controls draw on a dark background: follows the background unless set, so that
    // assigning a dark backgroundColor alone turns text, grid and palette light.
    /*!
        \qmlproperty bool Theme::dark
        Whether the background is dark: by default, whether \l backgroundColor's lightness is
        below one half.
    */
    property bool dark: lanyxThemeLoader.item?.dark ?? backgroundColor.hslLightness < 0.5
    // At least 4.5 : 1 against the built-in light and the gallery's dark background.
    /*!
        \qmlproperty color Theme::textColor
        The text colour, at least 4.5 : 1 against the background; near black, or near white when
        \l dark.
    */
    property color textColor: lanyxThemeLoader.item?.textColor ?? (dark ? "#e8e8ea" : "#202124")
    /*!
        \qmlproperty color Theme::secondaryTextColor
        A quieter text colour, for values beside names; grey.
    */
    property color secondaryTextColor: lanyxThemeLoader.item?.secondaryTextColor ?? (dark ? "#a8abb3" : "#5f6368")
    // Grid lines stay quieter than the data: the text colour faded into the background.
    /*!
        \qmlproperty color Theme::gridColor
        The major grid lines: the text colour faded into the background.
    */
    property color gridColor: Qt.tint(backgroundColor, dark ? Qt.rgba(1, 1, 1, 0.18) : Qt.rgba(0, 0, 0, 0.2))
    /*!
        \qmlproperty color Theme::minorGridColor
        The minor grid lines, fainter than \l gridColor.
    */
    property color minorGridColor: Qt.tint(backgroundColor, dark ? Qt.rgba(1, 1, 1, 0.08) : Qt.rgba(0, 0, 0, 0.08))
    // Series colours of distinct hues, each at least 3 : 1 against white and against dark
    // backgrounds such as #2a2c33 (their luminance lies between 0.2 and 0.26).
    /*!
        \qmlproperty list Theme::seriesColors
        Eight colours of distinct hues for the series, each at least 3 : 1 against white and
        against dark backgrounds such as \c{#2a2c33}.
    */
    property var seriesColors: ["#327be2", "#e24612", "#0c9222", "#a65bdc", "#b36f0f", "#0b8e8e", "#ec1882",
                                "#84840b"]

    // A value that becomes a size: finite and not negative, at most limit; anything else is
    // the fallback. Theme values are assigned by applications and toolkits unchecked.
    /*!
        \qmlmethod real Theme::boundedSize(real value, real fallback, real limit)
        Returns \a value as a size: finite and not negative, at most \a limit; anything else gives
        \a fallback. Theme values are assigned unchecked, so the controls read sizes through it.
    */
    function boundedSize(value, fallback, limit) {
        return Number.isFinite(value) && value >= 0 ? Math.min(value, limit) : fallback
    }
}
