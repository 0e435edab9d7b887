/*
 * Maps an errno value and the kind of file operation to the German text a FileFault holds, falling
 * back to a numbered text for codes it does not name.
 */
#include "app/toolkit/file_fault.h"

#include <cerrno>

namespace vektoria {

namespace {

std::string FaultText(int error, FileOp op) {
    const bool name = op == FileOp::Name;
    switch (error) {
        case ENOENT:
            // A name whose folder is missing: "path not found".
            return name ? "Ung\xC3\xBCltiger Dateiname" : "Datei nicht gefunden";
        case ENOTDIR:
        case ENAMETOOLONG:
        case ELOOP:
        case EINVAL:
        case EILSEQ:
            // For any operation other than Name, these codes fall through to the numbered
            // fallback.
            if (name) return "Ung\xC3\xBCltiger Dateiname";
            break;
        case EMFILE:
        case ENFILE:
            return "Zu viele ge\xC3\xB6"
                   "ffnete Dateien";
        case EACCES:
        case EPERM:
        case EROFS:
            return "Dateizugriff verweigert";
        default:
            break;
    }
    // Every code not returned above ends here: error n reads "E/A-Fehler n".
    return "E/A-Fehler " + std::to_string(error);
}

}  // namespace

FileFault::FileFault(int error, FileOp op) : text_(FaultText(error, op)) {}

}  // namespace vektoria
