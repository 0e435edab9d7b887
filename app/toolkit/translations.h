// The toolkit's own texts (the cells' context menu, the standard dialog
// buttons) in German, whatever the user's language.
#pragma once

class QCoreApplication;

namespace vektoria {

// Loads Qt's German translations into the application; false when they are
// not installed (the texts then stay the toolkit's own).
bool InstallGermanTranslations(QCoreApplication& app);

}  // namespace vektoria
