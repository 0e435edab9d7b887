#include "eqfile/line_reader.h"

#include <algorithm>
#include <cstring>

#include "eqfile/file_characters.h"

namespace vektoria {

std::string ReadWholeLine(LineSource& source) {
    std::string line;
    std::string_view piece;
    while (source.NextPiece(piece)) line.append(piece);
    return line;
}

LineReader::LineReader(Fill fill, size_t bufferSize, uint64_t budget)
    : fill_(std::move(fill)), buffer_(std::max<size_t>(bufferSize, 1)), budget_(budget) {}

bool LineReader::Available() {
    if (pos_ < len_) return true;
    if (exhausted_) {
        cut_ = overBudget_;
        return false;
    }
    pos_ = 0;
    // One byte beyond the budget tells a file that goes on from one that
    // ends exactly there; it is never handed out.
    const uint64_t room = budget_ - taken_ + (budget_ < UINT64_MAX ? 1 : 0);
    len_ = fill_(buffer_.data(), static_cast<size_t>(std::min<uint64_t>(buffer_.size(), room)));
    taken_ += len_;
    if (taken_ > budget_) {
        overBudget_ = true;
        exhausted_ = true;
        len_ -= static_cast<size_t>(taken_ - budget_);
        taken_ = budget_;
    }
    stops_.Reset(buffer_.data(), len_);
    if (len_ == 0) {
        exhausted_ = true;
        cut_ = overBudget_;
    }
    return len_ > 0;
}

bool LineReader::AtEnd() { return !Available() || buffer_[pos_] == kFileEndMark; }

bool LineReader::NextPiece(std::string_view& piece) {
    while (Available()) {
        const size_t stop = stops_.Next(pos_);
        if (stop != pos_) {
            piece = std::string_view(buffer_.data() + pos_, stop - pos_);
            pos_ = stop;
            return true;
        }
        const char ch = buffer_[pos_];
        if (ch == kFileEndMark) return false;  // ends the line, and the file at the next end test
        ++pos_;                                // a carriage return is dropped wherever it stands
        if (ch == '\n') return false;
    }
    return false;
}

}  // namespace vektoria
