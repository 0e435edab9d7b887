// The few texts of Qt that the window shows (the key names of shortcuts) in
// German, from the program's own small catalogue, whatever the user's
// language.
#pragma once

class QCoreApplication;

namespace vektoria {

// Loads the program's German catalogue into the application; false when
// it cannot be read (the texts then stay Qt's own).
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace vektoria
