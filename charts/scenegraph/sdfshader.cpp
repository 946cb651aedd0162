#include "sdfshader.h"

namespace {
const QString ShaderFolder = QStringLiteral(":/qt/qml/org/orvik/plotvane/shaders/");
}

SDFShader::SDFShader() = default;

void SDFShader::setShaders(const QString &vertexShader, const QString &fragmentShader)
{
    setShaderFileName(VertexStage, ShaderFolder + vertexShader + QStringLiteral(".qsb"));
    setShaderFileName(FragmentStage, ShaderFolder + fragmentShader + QStringLiteral(".qsb"));
}
