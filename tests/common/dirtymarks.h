#pragma once

#include <QtCore/QList>
#include <QtQuick/QSGNode>

// What nodes mark dirty, for tests that drive nodes without a window. The scene graph reports
// dirty state only to a window's renderer, so dirtymarks.cpp provides its own
// QSGNode::markDirty, which the dynamic linker prefers to Qt's, and records every call.
struct DirtyMark
{
    const QSGNode *node;
    QSGNode::DirtyState state;
};

QList<DirtyMark> &dirtyMarks();

// Everything marked on the node since the marks were last cleared.
QSGNode::DirtyState marksOf(const QSGNode *node);
