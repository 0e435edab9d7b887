// The program's start-up: the application under its title, the main window,
// the message loop until that window closes.
#pragma once

#include <functional>

#include "app/vekt1.h"

class QApplication;

namespace vektoria {

// What the program sets on its application before the first window: title,
// German texts, default font, icon.  The window tests set the same.
void SetUpApplication(QApplication& app);

// Runs the program; `beforeShow` may watch the window (for measurements).
int RunProgram(int argc, char** argv, const std::function<void(TForm1&)>& beforeShow = {});

}  // namespace vektoria
