// Windows: a Save's temporary is removed when the user logs off or Windows
// shuts down (the window hears WM_ENDSESSION), or when the console the
// program runs in closes.
#include <windows.h>

#include <QAbstractNativeEventFilter>
#include <QCoreApplication>
#include <array>
#include <atomic>
#include <mutex>

#include "app/toolkit/save_leftovers.h"

namespace vektoria {

namespace {

// The console's handler runs on a thread of its own: the paths are guarded.
std::mutex gLock;
std::array<std::wstring, kLeftovers> gLeftover;

BOOL WINAPI ConsoleEnds(DWORD event) {
    switch (event) {
        case CTRL_C_EVENT:
        case CTRL_BREAK_EVENT:
        case CTRL_CLOSE_EVENT:
        case CTRL_LOGOFF_EVENT:
        case CTRL_SHUTDOWN_EVENT:
            RemoveLeftovers();
            break;
        default:
            break;
    }
    return FALSE;  // the default handling ends the program
}

// A window is told that the user logs off or Windows shuts down; the
// program is ended right after.
class SessionEnd : public QAbstractNativeEventFilter {
  public:
    bool nativeEventFilter(const QByteArray& type, void* message, qintptr* /*result*/) override {
        if (type != "windows_generic_MSG") return false;
        const auto* msg = static_cast<const MSG*>(message);
        if (msg->message == WM_ENDSESSION && msg->wParam) RemoveLeftovers();
        return false;
    }
};

void InstallLeftoverHandlers() {
    static const bool installed = [] {
        SetConsoleCtrlHandler(ConsoleEnds, TRUE);
        if (QCoreApplication* app = QCoreApplication::instance())
            app->installNativeEventFilter(new SessionEnd);
        return true;
    }();
    (void)installed;
}

}  // namespace

void RemoveLeftovers() noexcept {
    const std::lock_guard hold(gLock);
    for (const std::wstring& path : gLeftover)
        if (!path.empty()) DeleteFileW(path.c_str());
}

void ArmLeftover(Leftover which, const LeftoverPath& path) {
    InstallLeftoverHandlers();
    const std::lock_guard hold(gLock);
    gLeftover[which] = path;
}

void DisarmLeftover(Leftover which) {
    const std::lock_guard hold(gLock);
    gLeftover[which].clear();
}

}  // namespace vektoria
