#pragma once

#include "shaderpackdump.h"

#include <QtCore/QHash>
#include <QtCore/QList>
#include <QtCore/QObject>
#include <QtQuick/QSGGeometryNode>

#include <functional>
#include <memory>

// The checks that every chart's pair of baked shader packs ("<chart>.vert", "<chart>.frag")
// must pass, run against the chart's own tables: the variants, the uniform block against the
// offsets the chart's shader class writes, the stage interfaces, and the vertices its node
// provides. A chart's pack test derives from this, hands its tables to the constructor and
// adds what only that chart has.
class ShaderPackTest : public QObject
{
    Q_OBJECT

public:
    struct UniformMember
    {
        QString name;
        QString type;
        int offset;    // in the layout the shaders are written for
        int writtenAt; // where the C++ shader writes it
        int arrayCount = 0;
        int arrayStride = 0;
        int writtenStride = 0;
    };

    struct StageVariable
    {
        QString name;
        QString type;
        int location;
    };

    // One attribute of the node's vertices, in the node's order.
    struct VertexAttribute
    {
        QString input;   // the vertex stage input it feeds
        int components;  // floats
        int byteOffset;
    };

    struct Expectation
    {
        QString chart;
        int blockSize;
        int writtenBlockSize; // the C++ shader's UniformBlockSize
        QList<UniformMember> members; // the block both stages share
        QList<StageVariable> vertexInputs;
        QList<StageVariable> vertexOutputs;
        QList<StageVariable> fragmentInputs;
        QList<StageVariable> fragmentOutputs;
        int varyings; // how many values the vertex stage hands on to the fragment stage
        std::function<std::unique_ptr<QSGGeometryNode>()> createNode;
        int vertexSize;
        QList<VertexAttribute> vertexAttributes;
    };

protected:
    explicit ShaderPackTest(Expectation expectation);

    QString vertexPack() const { return m_expected.chart + QStringLiteral(".vert"); }
    QString fragmentPack() const { return m_expected.chart + QStringLiteral(".frag"); }
    // Each pack is dumped once; check isValid() before use.
    const ShaderPackDump &dump(const QString &file);
    // The body of a data-driven check of a pack's OpenGL ES variant, with the columns "pack",
    // "lines" (each must stand in the source as a line of its own) and "absent" (texts that
    // must not occur).
    void verifyGlslEsVariant();

private Q_SLOTS:
    void variants_data();
    void variants();
    void uniformBlock_data();
    void uniformBlock();
    void uniformMembers_data();
    void uniformMembers();
    void stageInterface_data();
    void stageInterface();
    void stagesAgree();
    void vertexAttributes_data();
    void vertexAttributes();

private:
    void addPackRows() const;

    const Expectation m_expected;
    QHash<QString, ShaderPackDump> m_dumps;
};
