#include "eqfile/equation_reader.h"

#include <algorithm>
#include <array>
#include <cstdlib>
#include <cstring>
#include <new>
#include <string_view>
#include <utility>

#include "eqfile/stop_finder.h"
#include "fparith/arith_fault.h"
#include "numtext/numtext.h"

namespace vektoria {

namespace {

// A token's bytes as they gather.  It grows by realloc, which moves the
// pages of a large buffer instead of copying them: a token of hundreds of
// kilobytes is copied once, out of the file's buffer, however often its
// buffer grows.
class TokenText {
  public:
    TokenText() = default;
    TokenText(const TokenText&) = delete;
    TokenText& operator=(const TokenText&) = delete;
    ~TokenText() { std::free(data_); }

    size_t Size() const { return size_; }
    std::string_view View() const { return {data_, size_}; }
    void Clear() { size_ = 0; }
    void Swap(TokenText& other) noexcept {
        std::swap(data_, other.data_);
        std::swap(size_, other.size_);
        std::swap(capacity_, other.capacity_);
    }
    // Adds `text`, the buffer doubling as it must, but never beyond `most`
    // bytes (the caller has made sure that they suffice).
    void Append(std::string_view text, size_t most) {
        if (text.empty()) return;
        const size_t need = size_ + text.size();
        if (need > capacity_) {
            const size_t capacity = std::min(std::max(need, 2 * capacity_), most);
            void* grown = std::realloc(data_, capacity);
            if (grown == nullptr) throw std::bad_alloc();
            data_ = static_cast<char*>(grown);
            capacity_ = capacity;
        }
        std::memcpy(data_ + size_, text.data(), text.size());
        size_ = need;
    }

  private:
    char* data_ = nullptr;
    size_t size_ = 0;
    size_t capacity_ = 0;
};

// Scans the lines as they stream in, one piece at a time.  The end of a
// line reads as one more "#", so that it ends the equation.
class EquationScanner {
  public:
    EquationScanner(EquationStore& store, CellSink& sink, const LoadBounds& bounds)
        : store_(store), sink_(sink), bounds_(bounds) {}

    // Reads the current line into the row LastRow counts.  False when the
    // line goes past the bounds; it is then cut where it went past them.
    // The row's texts reach the sink in any case, also before a fault
    // goes on.
    bool ScanLine(LineSource& source) {
        col_ = 0;
        token_.Clear();
        bool whole = false;
        try {
            whole = ScanPieces(source);
        } catch (...) {
            FlushRow();
            throw;
        }
        FlushRow();
        return whole;
    }

    bool OverCapacity() const { return overCapacity_; }
    void NoteOverCapacity() { overCapacity_ = true; }

  private:
    bool ScanPieces(LineSource& source) {
        std::string_view piece;
        while (source.NextPiece(piece))
            if (!Scan(piece)) return false;
        if (source.Exceeded()) return false;  // the line goes on past the budget
        EndEquation();
        return true;
    }

    bool Scan(std::string_view piece) {
        separators_.Reset(piece.data(), piece.size());
        size_t from = 0;
        for (size_t i = separators_.Next(0); i < piece.size(); i = separators_.Next(from)) {
            if (!Append(piece.substr(from, i - from))) return false;
            from = i + 1;
            if (piece[i] == '#')
                EndEquation();
            else
                EndCoefficient();
        }
        return Append(piece.substr(from));
    }

    // Adds to the current token, within what one Load may keep.
    bool Append(std::string_view text) {
        if (text.empty()) return true;
        const size_t need = token_.Size() + text.size();
        if (need > bounds_.keptText - kept_) return false;
        token_.Append(text, bounds_.keptText);
        return true;
    }

    // The empty token, the commonest, needs no reading: it is 0.  The
    // reading is kept for the sink; an overflow faults once it is kept.
    static double NumberOf(std::string_view text, NumberReading& reading) {
        reading = text.empty() ? NumberReading{0.0, false, true} : ReadNumber(text);
        if (reading.overflow) throw ArithFault(ArithKind::Overflow);
        return reading.value;
    }

    // The token's text waits in the row for the sink; its number goes into
    // the store at once.  The text is set aside before the number is made,
    // so that the text of a token whose number faults reaches the grid.
    std::string_view KeepIn(TokenText& cell) {
        kept_ += token_.Size();
        cell.Swap(token_);
        token_.Clear();
        return cell.View();
    }

    void EndCoefficient() {
        const int32_t row = store_.LastRow;
        if (col_ < StoreCapacity) {
            const auto col = static_cast<size_t>(col_);
            written_[col] = true;
            store_.Factors[row][col] = NumberOf(KeepIn(pending_[col]), readings_[col]);
            ++col_;
        } else {
            // Positions beyond the store are only noted: the counter stops
            // at the first of them and is never used as an index there.
            overCapacity_ = true;
            token_.Clear();
        }
    }

    void EndEquation() {
        const int32_t row = store_.LastRow;
        store_.LastCol = std::max(store_.LastCol, col_);
        col_ = 0;
        constantWritten_ = true;
        store_.Constants[row] = NumberOf(KeepIn(pendingConstant_), constantReading_);
    }

    void FlushRow() {
        const int32_t row = store_.LastRow;
        for (size_t c = 0; c < pending_.size(); ++c) {
            if (!written_[c]) continue;
            sink_.SetCoefficient(static_cast<int>(c), row, pending_[c].View(), readings_[c]);
            written_[c] = false;
        }
        if (constantWritten_) sink_.SetConstant(row, pendingConstant_.View(), constantReading_);
        constantWritten_ = false;
    }

    EquationStore& store_;
    CellSink& sink_;
    const LoadBounds& bounds_;
    TokenText token_;
    StopFinder<3> separators_{{' ', '=', '#'}};
    std::array<TokenText, StoreCapacity> pending_;  // the row's texts, by column
    std::array<NumberReading, StoreCapacity> readings_{};
    std::array<bool, StoreCapacity> written_{};
    TokenText pendingConstant_;
    NumberReading constantReading_;
    bool constantWritten_ = false;
    size_t kept_ = 0;  // bytes of token text handed to the sink so far
    int32_t col_ = 0;  // at most StoreCapacity
    bool overCapacity_ = false;
};

}  // namespace

ReadOutcome ReadEquationLines(LineSource& source, EquationStore& store, CellSink& sink,
                              const LoadBounds& bounds) {
    EquationScanner scanner(store, sink, bounds);
    store.LastRow = 0;
    store.LastCol = 0;
    try {
        while (!source.AtEnd()) {
            if (store.LastRow == StoreCapacity) {  // no row left for this line
                scanner.NoteOverCapacity();
                break;
            }
            if (!scanner.ScanLine(source)) {  // cut: the lines before it stay
                scanner.NoteOverCapacity();
                break;
            }
            ++store.LastRow;
        }
        if (source.Exceeded()) scanner.NoteOverCapacity();  // stopped at the budget
    } catch (...) {
        // The counting values stay, but must still name rows and columns
        // of the store.
        store.LastRow = std::min(store.LastRow, StoreCapacity - 1);
        store.LastCol = std::min(store.LastCol, StoreCapacity - 1);
        throw;
    }
    return scanner.OverCapacity() ? ReadOutcome::TooLarge : ReadOutcome::Complete;
}

void LowerExtents(EquationStore& store) {
    --store.LastCol;
    --store.LastRow;
}

}  // namespace vektoria
