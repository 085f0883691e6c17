#pragma once
// One diagnostic line of the listener: written only when the level passes,
// under the log lock, with the log heading of this source line.
#include <ostream>

#include "QELLog.h"

#define ZRN_LOG(level, expr)                                                                 \
    do {                                                                                     \
        if (QELLog::ShouldOutput(level)) {                                                   \
            QELLogLock zrnLogLock_(QELLog::sm_cs);                                           \
            QELLog::Stream() << QELLogHeading(__FILE__, __LINE__) << expr << std::endl;      \
        }                                                                                    \
    } while (0)
