// One step of the window's history of edits to a grid's cells.
#pragma once

#include <QList>
#include <QString>
#include <QUndoCommand>

namespace vektoria {

// Where the steps of the history land: the grid's cells.
class CellEditTarget {
  public:
    // Writes a cell's text as an edit left it.
    virtual void Put(int col, int row, const QString& text) = 0;
    // Makes a cell current with the caret at `caret` (-1: text selected).
    virtual void ShowCaret(int col, int row, int caret) = 0;
    // An undo or redo changed cells.
    virtual void EditsReplayed() = 0;

  protected:
    ~CellEditTarget() = default;
};

// A cell's text before and after an edit.
struct CellChange {
    int col;
    int row;
    QString before;
    QString after;
};

// The cells one edit changed, with their texts before and after, and the
// cell where the caret stood.
class CellEditCommand : public QUndoCommand {
  public:
    // `typingRun` counts the visits to cells: typing merges into one step
    // until the cell is left; -1 for an edit that stands alone.
    CellEditCommand(CellEditTarget& grid, int col, int row, QList<CellChange> changes, int caret,
                    int typingRun);

    void redo() override;
    void undo() override;
    // Typing into one cell, until the cell is left, is one step.
    int id() const override { return typingRun_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override;

  private:
    CellEditTarget& grid_;
    int col_;
    int row_;
    QList<CellChange> changes_;
    int caret_;
    int typingRun_;
};

}  // namespace vektoria
