#include "app/toolkit/cell_text.h"

#ifndef _WIN32
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <cstdint>
#include <cstring>

namespace vektoria {

// The pages of fresh memory the system would otherwise hand out one fault
// at a time, as the copy reaches them: they are asked for in one call first
// (Linux 5.14 and later; elsewhere the copy faults them in).  Loading a
// valid 33 MB file took 26 – 29 ms of CPU with it, 29 – 30 ms without.
QByteArray FreshBytes(std::string_view text) {
    QByteArray bytes(static_cast<qsizetype>(text.size()), Qt::Uninitialized);
#ifdef MADV_POPULATE_WRITE
    // The whole pages inside the text's memory.
    const auto page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
    char* const start = bytes.data();
    char* const end = start + text.size();
    const uintptr_t intoFirst = reinterpret_cast<uintptr_t>(start) % page;
    char* const from = start + (intoFirst == 0 ? 0 : page - intoFirst);
    char* const to = end - reinterpret_cast<uintptr_t>(end) % page;
    if (to > from) (void)madvise(from, static_cast<size_t>(to - from), MADV_POPULATE_WRITE);
#endif
    if (!text.empty()) std::memcpy(bytes.data(), text.data(), text.size());
    return bytes;
}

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
