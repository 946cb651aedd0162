#pragma once

#include <QtCore/QString>

class QuickHost;

// Where a table came from: processor, cores, Qt, the peers' versions and the renderer.
struct MachineInfo
{
    QString cpuModel;
    int cores = 0;
    QString system;
    QString qtVersion;
    QString qtChartsVersion;
    QString qcustomplotVersion;
    QString openGL;      // version and renderer strings of the Quick windows' context
    QString mesaVersion;
    QString renderLoop;

    static MachineInfo collect(const QuickHost &host);
    QString markdown() const;
};
