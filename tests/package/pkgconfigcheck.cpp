// Built by tst_package with nothing but the flags pkg-config gives for the installed files:
// a C++ model read through a ModelSource. Prints the source's count and maximum.

#include <modelsource.h>
#include <plotvanecontrolsmodule.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QStandardItemModel>

#include <cstdio>

int main(int argc, char *argv[])
{
    QCoreApplication app(argc, argv);
    Plotvane::registerControlsQmlModule();

    QStandardItemModel model;
    for (int value : {4, 9, 2})
        model.appendRow(new QStandardItem(QString::number(value)));
    Plotvane::ModelSource source;
    source.setRoleName(QStringLiteral("display"));
    source.setModel(&model);
    std::printf("%d %s\n", source.itemCount(), qPrintable(source.maximum().toString()));
    return 0;
}
