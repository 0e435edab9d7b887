// Whether the window can be shown at all, told before Qt tries: Qt ends
// the program with an abort when its platform finds no display.
#pragma once

#include <QByteArray>
#include <string>

namespace vektoria {

// Empty when the chosen or the default platform has a display to show the
// window on (or needs none, as Qt's offscreen platform); else what to say
// on the terminal, in German and in English.
[[nodiscard]] std::string NoDisplayReason();

// The socket of a local X display (":0", "unix:0.1"), or "" for another
// (a remote one, or a name of another form).
[[nodiscard]] std::string LocalDisplaySocket(const QByteArray& display);

}  // namespace vektoria
