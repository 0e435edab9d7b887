// What a Save leaves behind when the program is ended in its middle.
#pragma once

#include <QByteArray>

namespace vektoria {

// While a hidden temporary or a name being copied into exists, SIGTERM,
// SIGHUP and SIGINT remove it before they end the program, so that a
// logout or a Ctrl+C in the middle of a Save leaves nothing behind.
// The handler only unlinks a path prepared beforehand.
// Two paths at most: the hidden temporary, and the name the last step is
// copying into.
enum Leftover { kTemporary, kCopy, kLeftovers };

// From now on, an ending signal removes `path` (a path longer than the
// system takes is not armed).
void ArmLeftover(Leftover which, const QByteArray& path);
// The path is the file itself now, or gone: a signal leaves it.
void DisarmLeftover(Leftover which);

}  // namespace vektoria
