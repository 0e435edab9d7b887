#include "app/toolkit/cell_text.h"

namespace vektoria {

void CellText::Set(const QString& text) {
    // All the characters at once, without stopping early: the compiler
    // makes it a few vector instructions per sixteen characters.
    ushort all = 0;
    const ushort* utf16 = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) all |= utf16[i];
    wide_ = all > 0xFF;
    if (wide_) {
        text_ = text;
        bytes_.clear();
    } else {
        bytes_ = text.toLatin1();
        text_.clear();
    }
}

}  // namespace vektoria
