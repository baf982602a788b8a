#include "platform/EveryMouseMove.h"

#include <QCoreApplication>

namespace platform {

// The X11 platform merges waiting moves while this attribute is set (Qt's default there);
// it reads the attribute at each move it takes from the window system.
EveryMouseMove::EveryMouseMove() : m_mergedBefore(AreMovesMerged()) {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, false);
}

EveryMouseMove::~EveryMouseMove() {
    QCoreApplication::setAttribute(Qt::AA_CompressHighFrequencyEvents, m_mergedBefore);
}

bool EveryMouseMove::AreMovesMerged() {
    return QCoreApplication::testAttribute(Qt::AA_CompressHighFrequencyEvents);
}

} // namespace platform
