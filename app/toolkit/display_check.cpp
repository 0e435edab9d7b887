#include "app/toolkit/display_check.h"

#ifndef _WIN32
#include <xcb/xcb.h>
#endif

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>
#include <string>

namespace vektoria {

namespace {

bool X11DisplayReachable() {
#ifdef _WIN32
    return false;  // Windows has a desktop of its own, and no X client here
#else
    // A local display's socket is enough to go by: the start-up then makes
    // no connection of its own beside Qt's.  Without one (a remote display,
    // a socket kept elsewhere) a connection is tried.
    const std::string socket = LocalDisplaySocket(qgetenv("DISPLAY"));
    if (!socket.empty() && std::filesystem::exists(socket)) return true;
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
#endif
}

bool WaylandDisplayReachable() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) return false;
    if (name.startsWith('/')) return std::filesystem::exists(name.toStdString());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && std::filesystem::exists((runtime + '/' + name).toStdString());
}

}  // namespace

std::string LocalDisplaySocket(const QByteArray& display) {
    const qsizetype colon = display.lastIndexOf(':');
    if (colon < 0) return {};
    const QByteArray host = display.left(colon);
    if (!host.isEmpty() && host != "unix") return {};
    QByteArray number = display.mid(colon + 1);
    if (const qsizetype dot = number.indexOf('.'); dot >= 0) number.truncate(dot);
    if (number.isEmpty()) return {};
    for (const char c : number)
        if (c < '0' || c > '9') return {};
    return "/tmp/.X11-unix/X" + number.toStdString();
}

std::string NoDisplayReason() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    bool reachable = true;
#ifdef _WIN32
    // The desktop is always there; only an X or Wayland platform asked for
    // by name needs a display.
    if (platform.isEmpty()) return {};
#endif
    if (platform.isEmpty())
        reachable =
            (!qgetenv("DISPLAY").isEmpty() && X11DisplayReachable()) || WaylandDisplayReachable();
    else if (platform.startsWith("xcb"))
        reachable = X11DisplayReachable();
    else if (platform.startsWith("wayland"))
        reachable = WaylandDisplayReachable();
    if (reachable) return {};
    return "Vektoria braucht eine grafische Oberfl\xC3\xA4"
           "che, findet aber keine (DISPLAY, WAYLAND_DISPLAY).\n"
           "Bitte in einem Terminal der grafischen Oberfl\xC3\xA4"
           "che starten.\n"
           "Vektoria needs a graphical desktop but finds none (DISPLAY, WAYLAND_DISPLAY).\n"
           "Please start it from a terminal on the desktop.\n";
}

}  // namespace vektoria
