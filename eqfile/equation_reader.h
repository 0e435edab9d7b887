// The equation file as read: one equation per line; a blank or "=" ends a
// coefficient token, the end of the line ends the equation, its last token
// being the constant.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string_view>

#include "equation_store.h"
#include "line_reader.h"

namespace vektoria {

// Where the texts of the tokens go (the grids, in the window).
class CellSink {
  public:
    virtual ~CellSink() = default;
    virtual void SetCoefficient(int col, int row, std::string_view text) = 0;
    virtual void SetConstant(int row, std::string_view text) = 0;
};

// The most that one Load reads and keeps, whatever the file's size or
// shape, so that its memory stays far below the machine's.  A file that
// goes past them is cut there, like a file with an eleventh line: what was
// read before stays, and the reader reports the file as too large.
struct LoadBounds {
    // The token texts that one Load holds, all together; so also the
    // longest token that is kept whole (tens of MB still are).
    size_t keptText = size_t{32} << 20;
    // The longest line that is scanned; separators beyond the store's
    // columns are only counted, never kept.
    uint64_t lineBytes = uint64_t{256} << 20;
};

// Reads every line of `source` into the sink and the store, counting the
// extents from 0 and lowering them by one at the end, after `close` ran.
// Lines after the store's last row and positions after its last column are
// not stored, nor is anything past the bounds; returns true when the file
// had any.  When a fault ends the reading, the extents keep their counting
// values, but never beyond the store's last row and column.
bool ReadEquations(LineSource& source, EquationStore& store, CellSink& sink,
                   const std::function<void()>& close, const LoadBounds& bounds = {});

}  // namespace vektoria
