#include "app/toolkit/display_check.h"

#include <xcb/xcb.h>

#include <QByteArray>
#include <QtGlobal>
#include <filesystem>

namespace vektoria {

namespace {

bool X11DisplayReachable() {
    xcb_connection_t* connection = xcb_connect(nullptr, nullptr);
    const bool reachable = xcb_connection_has_error(connection) == 0;
    xcb_disconnect(connection);
    return reachable;
}

bool WaylandDisplayReachable() {
    const QByteArray name = qgetenv("WAYLAND_DISPLAY");
    if (name.isEmpty()) return false;
    if (name.startsWith('/')) return std::filesystem::exists(name.toStdString());
    const QByteArray runtime = qgetenv("XDG_RUNTIME_DIR");
    return !runtime.isEmpty() && std::filesystem::exists((runtime + '/' + name).toStdString());
}

}  // namespace

std::string NoDisplayReason() {
    const QByteArray platform = qgetenv("QT_QPA_PLATFORM");
    bool reachable = true;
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
           "Bitte in einem Terminal der Arbeitsumgebung starten.\n"
           "Vektoria needs a graphical desktop but finds none (DISPLAY, WAYLAND_DISPLAY).\n"
           "Please start it from a terminal of the desktop session.\n";
}

}  // namespace vektoria
