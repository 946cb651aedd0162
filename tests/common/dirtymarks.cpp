/*
 * Appends each markDirty() call to one shared list, from which marksOf() combines the bits
 * recorded for a node.
 */
#include "dirtymarks.h"

QList<DirtyMark> &dirtyMarks()
{
    static QList<DirtyMark> marks;
    return marks;
}

QSGNode::DirtyState marksOf(const QSGNode *node)
{
    QSGNode::DirtyState state;
    for (const DirtyMark &mark : std::as_const(dirtyMarks())) {
        if (mark.node == node)
            state |= mark.state;
    }
    return state;
}

void QSGNode::markDirty(DirtyState bits)
{
    dirtyMarks().append({this, bits});
}
