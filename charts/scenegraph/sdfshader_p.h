#pragma once

#include "plotvaneglobal_p.h"

#include <QtQuick/QSGMaterialShader>

#include <cstring>

class QColor;

namespace Plotvane {


// Base of the chart shaders: finds their packs among the module's resources.
class PLOTVANE_AUTOTEST_EXPORT SDFShader : public QSGMaterialShader
{
public:
    SDFShader();

protected:
    // Names carry their stage suffix, e.g. "piechart.vert".
    void setShaders(const QString &vertexShader, const QString &fragmentShader);

    // The uniform block of every chart shader starts with the same two members: the combined
    // matrix and, at opacityOffset, the opacity. Writes those that are dirty; true if any was.
    static bool writeMatrixAndOpacity(RenderState &state, int matrixOffset, int opacityOffset);

    template<typename T>
    static void writeUniform(QByteArray *buffer, int offset, const T &value)
    {
        std::memcpy(buffer->data() + offset, &value, sizeof(T));
    }

    // A vec4 of straight (not premultiplied) red, green, blue and alpha.
    static void writeColor(QByteArray *buffer, int offset, const QColor &color);
};

} // namespace Plotvane
