// The form's activation event: raised when the window first becomes the
// application's active window, not again when a modal box of the program
// closes or the user comes back from another application.  A Wayland
// compositor decides on activation itself and may withhold it from a new
// window; the window being shown on screen counts as well there.
#pragma once

#include <QObject>
#include <QWidget>
#include <functional>

namespace vektoria {

// Calls `handler` once, at the first activation of `window`.
void OnFirstActivation(QWidget& window, std::function<void()> handler);

// Calls `handler` once, when `window` is first activated or first shown on
// screen, whichever comes first.
void OnFirstSight(QWidget& window, std::function<void()> handler);

}  // namespace vektoria
