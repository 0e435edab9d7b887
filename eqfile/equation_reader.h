// The equation file as read: one equation per line; a blank or "=" ends a
// coefficient token, the end of the line ends the equation, its last token
// being the constant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "eqfile/line_reader.h"
#include "numtext/numtext.h"
#include "solver/equation_store.h"

namespace vektoria {

// Where the texts of the tokens go (the grids, in the window), each with
// what it was read as, so that a long text need not be read twice.
class CellSink {
  public:
    virtual ~CellSink() = default;
    virtual void SetCoefficient(int col, int row, std::string_view text,
                                const NumberReading& reading) = 0;
    virtual void SetConstant(int row, std::string_view text, const NumberReading& reading) = 0;
};

// The most that one Load reads and keeps, whatever the file's size or
// shape, so that its memory stays far below the machine's.  A file that
// goes past them is cut there, like a file with an eleventh line: what was
// read before stays, and the reader reports the file as too large.
struct LoadBounds {
    // The token texts that one Load holds, all together; so also the
    // longest token that is kept whole (tens of MB still are).
    size_t keptText = size_t{32} << 20;
    // The bytes that one Load reads of a file, all lines and every byte
    // together (carriage returns too): the line reader's budget.
    uint64_t fileBytes = uint64_t{64} << 20;
};

enum class ReadOutcome {
    Complete,
    // Lines after the store's last row, positions after its last column or
    // text past the bounds were not stored: the file holds a larger system.
    TooLarge,
};

// Reads every line of `source` into the sink and the store: LastRow counts
// the lines read from 0, LastCol holds the greatest count of coefficient
// positions of a line.  Nothing past the store or the bounds is stored; a
// source that stopped at its budget counts as too large.  The sink gets
// each row's texts once, when its line ends (or is cut, or a fault ends
// the reading), so that separators cost no more than other bytes.
// When a fault ends the reading, the extents keep their counting values,
// but never beyond the store's last row and column.
[[nodiscard]] ReadOutcome ReadEquationLines(LineSource& source, EquationStore& store,
                                            CellSink& sink, const LoadBounds& bounds = {});

// Once the file is closed, the counts become the last row and column in use.
void LowerExtents(EquationStore& store);

}  // namespace vektoria
