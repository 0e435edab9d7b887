// What a Save leaves behind when the program is ended in its middle.
#pragma once

#include <QByteArray>
#include <string>

namespace vektoria {

// While a hidden temporary or a name being copied into exists, SIGTERM,
// SIGHUP and SIGINT remove it before they end the program, so that a
// logout or a Ctrl+C in the middle of a Save leaves nothing behind.
// The handler only unlinks a path prepared beforehand.
// Two paths at most: the hidden temporary, and the name the last step is
// copying into.
enum Leftover { kTemporary, kCopy, kLeftovers };

#ifdef _WIN32
// On Windows logging off, shutting down and the closing of a console the
// program was started from take the place of the signals.
using LeftoverPath = std::wstring;
// Removes what is armed, as logging off or shutting down does.
void RemoveLeftovers() noexcept;
#else
using LeftoverPath = QByteArray;
#endif

// From now on, an ending signal removes `path` (a path longer than the
// system takes is not armed).
void ArmLeftover(Leftover which, const LeftoverPath& path);
// The path is the file itself now, or gone: a signal leaves it.
void DisarmLeftover(Leftover which);

}  // namespace vektoria
