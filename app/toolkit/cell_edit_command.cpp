/*
 * Replays one cell-edit history step onto a CellEditTarget: redo writes the after texts, undo
 * writes the before texts in reverse, then both place the caret and report the replay. Typed steps
 * in one cell merge until that cell is left.
 */
#include "app/toolkit/cell_edit_command.h"

#include <utility>

namespace vektoria {

CellEditCommand::CellEditCommand(CellEditTarget& grid, int col, int row, QList<CellChange> changes,
                                 int caret, int typingRun)
    : grid_(grid),
      col_(col),
      row_(row),
      changes_(std::move(changes)),
      caret_(caret),
      typingRun_(typingRun) {}

void CellEditCommand::redo() {
    for (const auto& c : changes_) grid_.Put(c.col, c.row, c.after);
    grid_.ShowCaret(col_, row_, caret_);
    grid_.EditsReplayed();
}

void CellEditCommand::undo() {
    for (auto c = changes_.crbegin(); c != changes_.crend(); ++c)
        grid_.Put(c->col, c->row, c->before);
    grid_.ShowCaret(col_, row_, -1);
    grid_.EditsReplayed();
}

bool CellEditCommand::mergeWith(const QUndoCommand* other) {
    // The cast holds because the undo stack merges only commands with equal id().
    const auto* next = static_cast<const CellEditCommand*>(other);  // same id, same class
    if (&next->grid_ != &grid_ || next->typingRun_ != typingRun_ || next->col_ != col_ ||
        next->row_ != row_)
        return false;
    changes_.front().after = next->changes_.front().after;
    caret_ = next->caret_;
    // Typing back to the starting text leaves an empty step, which the undo stack then discards.
    setObsolete(changes_.front().before == changes_.front().after);
    return true;
}

}  // namespace vektoria
