/*
 * Calls a handler once, the first time a widget's window is activated or, when asked, the first
 * time its native window is exposed on screen. A filter object is parented to the window, so it
 * dies with the window even if it never fires. On the first matching event it takes itself off
 * both the widget and the native window, schedules its own deletion and only then calls the
 * handler. OnFirstActivation and OnFirstSight differ only in whether exposure counts.
 */
#include "app/toolkit/first_activation.h"

#include <QEvent>
#include <QWindow>

namespace vektoria {

namespace {

class FirstActivationFilter : public QObject {
  public:
    FirstActivationFilter(QWidget& window, std::function<void()> handler, bool onScreenToo)
        : QObject(&window),
          window_(window),
          handler_(std::move(handler)),
          onScreenToo_(onScreenToo) {}

    // Expose is sent to the QWindow rather than to the widget, so the filter joins the native
    // window at Show. It returns false on every path, so no event is ever swallowed.
    bool eventFilter(QObject* watched, QEvent* event) override {
        // The native window exists once the widget is shown; its exposure
        // is the window on screen.
        if (onScreenToo_ && watched == &window_ && event->type() == QEvent::Show &&
            window_.windowHandle())
            window_.windowHandle()->installEventFilter(this);
        const bool seen = event->type() == QEvent::Expose && window_.windowHandle() &&
                          window_.windowHandle()->isExposed();
        if (event->type() == QEvent::WindowActivate || seen) {
            // The filter is unhooked before the handler runs, so an activation or exposure the
            // handler itself causes cannot call it a second time; deleteLater is used because the
            // filter is still inside its own call.
            window_.removeEventFilter(this);
            if (window_.windowHandle()) window_.windowHandle()->removeEventFilter(this);
            deleteLater();
            handler_();
        }
        return false;
    }

  private:
    QWidget& window_;
    std::function<void()> handler_;
    bool onScreenToo_;
};

}  // namespace

void OnFirstActivation(QWidget& window, std::function<void()> handler) {
    window.installEventFilter(new FirstActivationFilter(window, std::move(handler), false));
}

void OnFirstSight(QWidget& window, std::function<void()> handler) {
    window.installEventFilter(new FirstActivationFilter(window, std::move(handler), true));
}

}  // namespace vektoria
