// What the POSIX and the Windows text files share.
#include "app/toolkit/text_file.h"

namespace vektoria {

TextFile::~TextFile() { CloseQuietly(); }

// Empty, or with a NUL character that would cut it short, a name names no file.
bool TextFile::CanNameAFile(const QString& name) {
    return !name.isEmpty() && !name.contains(QChar(0));
}

// Lines of the text files end with carriage return and line feed on every
// system, so that a file moves between them unchanged.
void TextFile::WriteLineEnd() { Write("\r\n"); }

}  // namespace vektoria
