#include "app/startup.h"

#include <QApplication>
#include <QDir>
#include <QStandardPaths>
#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>

#include "app/toolkit/app_icon.h"
#include "app/toolkit/command.h"
#include "app/toolkit/controls.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/display_check.h"
#include "app/toolkit/grid_accessible.h"
#include "app/toolkit/translations.h"
#include "app/vekt1.h"

namespace vektoria {

void SetUpApplication(QApplication& app) {
    QApplication::setApplicationName(kApplicationTitle);
    InstallGermanTranslations(app);
    InstallOwnFonts();
    // The window's font is the default too, so that nothing on the way to
    // the first frame (an editor's first layout) loads another face.
    QApplication::setFont(WindowFont());
    QApplication::setWindowIcon(AppIcon());
    InstallGridAccessibility();
}

int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& beforeShow) {
    ResetFloatingPointState();
    // Where an X display is there (also beside a Wayland compositor), the
    // program uses it: there it can place its boxes in the middle of the
    // screen and the window manager draws their title bars, whereas under
    // a Wayland compositor a box may land anywhere.  QT_QPA_PLATFORM set
    // by the user still decides.
#ifndef _WIN32  // (wine, which runs on X, sets DISPLAY for Windows programs too)
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && !qEnvironmentVariableIsEmpty("DISPLAY"))
        qputenv("QT_QPA_PLATFORM", "xcb");
#endif
    // Started where no window can be shown (a console, a remote shell):
    // say so, rather than leave Qt to abort.
    const bool platformArgument = std::any_of(
        argv, argv + argc, [](const char* arg) { return std::strcmp(arg, "-platform") == 0; });
    if (const std::string reason = NoDisplayReason(); !platformArgument && !reason.empty()) {
        std::fputs(reason.c_str(), stderr);
        return 1;
    }
    QApplication app(argc, argv);
    SetUpApplication(app);
#ifdef _WIN32
    // Started from the Start menu, the program's folder (under Program
    // Files, where a user may not write) would be the working folder, and
    // a name without a folder would be saved there: the user's documents
    // serve instead.
    if (QDir(QDir::currentPath()) == QDir(QCoreApplication::applicationDirPath())) {
        const QString documents =
            QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
        if (!documents.isEmpty()) QDir::setCurrent(documents);
    }
#endif
    auto form = std::make_unique<TForm1>();
    const FormInUse inUse(*form);
    if (beforeShow) beforeShow(*form);
    form->show();
    return QApplication::exec();
}

}  // namespace vektoria
