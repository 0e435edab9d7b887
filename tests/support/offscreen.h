// Qt's offscreen platform for everything that makes a window without a
// screen, unless the environment asks for another platform.
#pragma once

#include <QtGlobal>

namespace vektoria::test {

// Before the application exists: it chooses its platform when made.
inline void PreferOffscreen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
}

}  // namespace vektoria::test
