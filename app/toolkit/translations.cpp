/*
 * Loads the German catalogue from the program's resources into a translator owned by the
 * application, then installs it.
 */
#include "app/toolkit/translations.h"

#include <QCoreApplication>
#include <QTranslator>

namespace vektoria {

bool InstallGermanTranslations(QCoreApplication& app) {
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral(":/translations/vektoria_de.qm"))) {
        // A catalogue that fails to load is deleted now rather than left with the application
        // until it ends.
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

}  // namespace vektoria
