// A grid of text cells addressed by (column, row).  The editor is always
// open on the current cell; cells beyond the shown rows and columns keep
// their text but are never shown and cannot be reached by the user.  What
// the user types or pastes holds only what an equation file can carry;
// texts set by the program (from a file) are kept as they are.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QColor>
#include <QFrame>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <optional>
#include <utility>
#include <vector>

#include "app/toolkit/cell_edit_command.h"
#include "app/toolkit/cell_text.h"
#include "app/toolkit/grid_cell.h"
#include "app/toolkit/pasted_text.h"

class QUndoStack;

namespace vektoria {

class StringGrid : public QFrame, private CellHost, private CellEditTarget {
    Q_OBJECT
  public:
    // Cells can be addressed up to this many columns and rows.
    static constexpr int kCapacity = 10;
    static constexpr int kCellWidth = 64;
    static constexpr int kCellHeight = 24;
    static constexpr int kLineWidth = 1;
    // The frame around the cells: a sunken edge two pixels wide.
    static constexpr int kFrameWidth = 2;
    // The editor takes at most this many characters.  A longer text (only a
    // file brings one) is kept whole, shown cut short and not editable, so
    // that it is neither lost nor slows the window down.
    static constexpr int kEditLimit = 32767;

    StringGrid(int colCount, int rowCount, QWidget* parent);

    int ColCount() const { return colCount_; }
    int RowCount() const { return rowCount_; }

    // Reading a cell never written, or beyond the capacity, gives "".
    QString Cell(int col, int row) const;
    // The same in the 8-bit character set, without a detour through QString
    // (a character without a code there becomes '?').
    QByteArray CellLatin1(int col, int row) const;
    // The length of a cell's text, without making a copy of it.
    qsizetype CellSize(int col, int row) const override;
    // The program writes a cell: writes beyond the capacity are ignored, and
    // the edits before it can no longer be taken back.
    void SetCell(int col, int row, const QString& text);
    // The same for a text in the 8-bit character set, as a file brings it,
    // with the mark the grid's check gives it where the writer knows it
    // already (a long text is then not read twice).
    void SetCellLatin1(int col, int row, QByteArray text,
                       const std::optional<QString>& mark = std::nullopt);
    // The columns and rows up to the last that hold any text, hidden ones
    // included.
    QSize HeldExtent() const;
    // Every cell's text, hidden ones included, to tell later whether any
    // has changed.
    using Texts = std::array<std::array<CellText, kCapacity>, kCapacity>;  // [row][col]
    const Texts& AllTexts() const { return texts_; }

    // The current cell, where the editor stands.
    int CurrentCol() const { return current_->Col(); }
    int CurrentRow() const { return current_->Row(); }
    // A grid that only shows (the results) takes no typing and says so.
    void SetReadOnly(bool readOnly);

    // Tells for a cell's text (in the 8-bit character set) why it is
    // marked, or "" when it is not.
    using CellCheck = std::function<QString(QByteArrayView text)>;
    void SetCellCheck(CellCheck check);
    // What typing and pasting may put into a cell, character by character;
    // a grid without a filter takes everything.
    void SetInputFilter(CharacterFilter filter) { filter_ = filter; }
    CharacterFilter InputFilter() const override { return filter_; }
    // The window's one history of the user's edits; grids without one (the
    // results) record nothing.
    void SetHistory(QUndoStack* history);

    // What a screen reader calls the columns and rows ("x1", "Gleichung 1").
    void SetHeaders(QStringList columns, QStringList rows) {
        columnHeaders_ = std::move(columns);
        rowHeaders_ = std::move(rows);
    }
    QString ColumnHeader(int col) const { return columnHeaders_.value(col); }
    QString RowHeader(int row) const { return rowHeaders_.value(row); }

    // The shown editor of a cell, for the window's own tests and tools.
    GridCell* CellEditor(int col, int row) const;
    // The cells' background and the lines between them.
    QColor CellColour() const;
    QColor LineColour() const override;

  signals:
    // The user changed cells: typing, pasting, cutting, undo or redo; never
    // a write of the program's.
    void CellsEdited();

  protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    void Move(int dCol, int dRow) override;
    // Return and Enter: the cell below, or the text of the bottom one selected.
    void Confirm() override;
    void Became(GridCell& cell) override;
    // Whatever the editor's own editing did (typing, deleting, cutting).
    void Edited(GridCell& cell) override;
    // A clipboard text put in at `from`, over `length` characters: a block
    // (tabs between columns, line ends between rows, or a spreadsheet's
    // SYLK cells) replaces whole cells from `cell` to the right and
    // downwards; a single field is inserted.
    void Paste(GridCell& cell, const Pasted& pasted, int from, int length) override;
    // Every change of the user's goes through here, so that it can be
    // taken back; `caret` is where it stands afterwards (-1: text selected).
    void Change(GridCell& cell, QList<CellChange> changes, int caret, bool typing);
    void Undo() override;
    void Redo() override;
    bool CanUndo() const override;
    bool CanRedo() const override;
    // The one place where a cell's text changes: store, editor and mark.
    void Put(int col, int row, const QString& text) override;
    void Put(int col, int row, CellText text,
             const std::optional<QString>& knownMark = std::nullopt);
    void EditsReplayed() override { emit CellsEdited(); }
    // After a program's write: the edits before it no longer fit the cells,
    // and the editor shows the new text from its start (or selected).
    void AfterProgramWrite(int col, int row);
    // Makes a cell current with the caret at `caret` (-1: text selected).
    void ShowCaret(int col, int row, int caret) override;
    // A text longer than the editor takes, or a grid that only shows, is
    // not edited.
    bool EditorReadOnly(qsizetype size) const { return readOnly_ || size > kEditLimit; }
    bool Shown(int col, int row) const { return col < colCount_ && row < rowCount_; }
    static bool Addressable(int col, int row) {
        return col >= 0 && row >= 0 && col < kCapacity && row < kCapacity;
    }
    CellText& Text(int col, int row) {
        return texts_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    const CellText& Text(int col, int row) const {
        return texts_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }

    int colCount_;
    int rowCount_;
    std::vector<GridCell*> editors_;  // row by row
    GridCell* current_ = nullptr;
    bool readOnly_ = false;
    CellCheck check_;
    QStringList columnHeaders_;
    QStringList rowHeaders_;
    QUndoStack* history_ = nullptr;
    int typingRun_ = 0;  // typing merges into one step until the cell is left
    // What a paste noted on a cell's text (a reading either convention
    // gives), shown as its mark while the cell holds that text.
    struct PasteNote {
        QString text;
        QString note;
    };
    PasteNote& Note(int col, int row) {
        return notes_[static_cast<size_t>(row)][static_cast<size_t>(col)];
    }
    // A Load writes a cell millions of times: only a note that is there goes.
    void ForgetNote(int col, int row) {
        PasteNote& note = Note(col, row);
        if (!note.text.isNull() || !note.note.isNull()) note = {};
    }
    std::array<std::array<PasteNote, kCapacity>, kCapacity> notes_;
    Texts texts_;  // every cell
    CharacterFilter filter_ = [](char32_t) { return true; };
};

}  // namespace vektoria
