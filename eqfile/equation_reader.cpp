#include "eqfile/equation_reader.h"

#include <algorithm>
#include <string>

#include "numtext/numtext.h"

namespace vektoria {

namespace {

// Scans the lines as they stream in, one piece at a time.  The end of a
// line reads as one more "#", so that it ends the equation.
class EquationScanner {
  public:
    EquationScanner(EquationStore& store, CellSink& sink, const LoadBounds& bounds)
        : store_(store), sink_(sink), bounds_(bounds) {}

    // Reads the current line into the row LastRow counts.  False when the
    // line goes past the bounds; it is then cut where it went past them.
    bool ScanLine(LineSource& source) {
        col_ = 0;
        token_.clear();
        uint64_t lineBytes = 0;
        std::string_view piece;
        while (source.NextPiece(piece)) {
            lineBytes += piece.size();
            if (lineBytes > bounds_.lineBytes) return false;
            if (!Scan(piece)) return false;
        }
        EndEquation();
        return true;
    }

    bool OverCapacity() const { return overCapacity_; }
    void NoteOverCapacity() { overCapacity_ = true; }

  private:
    bool Scan(std::string_view piece) {
        size_t from = 0;
        for (size_t i = 0; i < piece.size(); ++i) {
            const char ch = piece[i];
            if (ch != ' ' && ch != '=' && ch != '#') continue;
            if (!Append(piece.substr(from, i - from))) return false;
            from = i + 1;
            if (ch == '#')
                EndEquation();
            else
                EndCoefficient();
        }
        return Append(piece.substr(from));
    }

    // Adds to the current token, within what one Load may keep.
    bool Append(std::string_view text) {
        if (text.empty()) return true;
        const size_t need = token_.size() + text.size();
        if (need > bounds_.keptText - kept_) return false;
        if (need > token_.capacity())
            token_.reserve(std::min(std::max(need, 2 * token_.capacity()), bounds_.keptText));
        token_.append(text);
        return true;
    }

    void Keep() {
        kept_ += token_.size();
        token_.clear();
    }

    void EndCoefficient() {
        const int32_t row = store_.LastRow;
        if (col_ < StoreCapacity) {
            sink_.SetCoefficient(col_, row, token_);
            store_.Factors[row][col_] = TextToNumber(token_);
            ++col_;
            Keep();
        } else {
            // Positions beyond the store are only noted: the counter stops
            // at the first of them and is never used as an index there.
            overCapacity_ = true;
            token_.clear();
        }
    }

    void EndEquation() {
        const int32_t row = store_.LastRow;
        store_.LastCol = std::max(store_.LastCol, col_);
        col_ = 0;
        sink_.SetConstant(row, token_);
        store_.Constants[row] = TextToNumber(token_);
        Keep();
    }

    EquationStore& store_;
    CellSink& sink_;
    const LoadBounds& bounds_;
    std::string token_;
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
