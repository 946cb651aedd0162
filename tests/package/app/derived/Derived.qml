import QtQuick
import org.orvik.plotvane
import App.Derived

// Sets what SalesPieChart inherits from PieChart, which qmllint knows only from Plotvane's type information.
SalesPieChart {
    width: 200
    height: 200
    thickness: width / 2
    valueSources: ArraySource { array: [30, 10] }
    colorSource: ArraySource { array: ["#e8505b", "#14b1ab"] }
}
