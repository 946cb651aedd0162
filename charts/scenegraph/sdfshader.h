#pragma once

#include "plotvaneglobal.h"

#include <QtQuick/QSGMaterialShader>

// Base of the chart shaders: finds their packs among the module's resources.
class PLOTVANE_EXPORT SDFShader : public QSGMaterialShader
{
public:
    SDFShader();

protected:
    // Names carry their stage suffix, e.g. "piechart.vert".
    void setShaders(const QString &vertexShader, const QString &fragmentShader);
};
