// A grid of text cells addressed by (column, row).  The editor is always
// open on the current cell; cells beyond the shown rows and columns keep
// their text but are never shown and cannot be reached by the user.  What
// the user types or pastes holds only what an equation file can carry;
// texts set by the program (from a file) are kept as they are.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QClipboard>
#include <QColor>
#include <QFrame>
#include <QLineEdit>
#include <QList>
#include <QSize>
#include <QString>
#include <QStringList>
#include <array>
#include <functional>
#include <memory>
#include <optional>
#include <utility>
#include <vector>

#include "app/toolkit/pasted_text.h"

class QMenu;
class QUndoStack;

namespace vektoria {

class StringGrid;

// The editor of one shown cell.
class GridCell : public QLineEdit {
    Q_OBJECT
  public:
    GridCell(StringGrid& grid, int col, int row);
    int Col() const { return col_; }
    int Row() const { return row_; }

    // Shows the text from its first character: for a cell that is not
    // being edited.
    void ShowFromStart();
    // A cell whose text is not read whole as a number is tinted, and its
    // tooltip says what it counts as; an empty `why` takes the mark away.
    // An untinted mark is a tooltip alone: something more to know about a
    // cell that is right as it stands.
    void SetMark(const QString& why, bool tinted = true);
    bool Marked() const { return tinted_ && !mark_.isEmpty(); }
    QString Mark() const { return mark_; }
    // Greys the text: a result that no longer belongs to the system beside it.
    void SetFaded(bool faded);
    bool Faded() const { return faded_; }
    // The colours of the cell while it is neither marked nor greyed.
    void SetPlainPalette(const QPalette& palette);
    QColor PlainBase() const;
    // Whether the text does not fit the cell, so that it is shown cut with
    // "…" while the cell is not being edited.
    bool ShownCut() const;
    // What the cell shows while it is not being edited: the text, or as
    // much of it as fits followed by "…".
    QString ShownText() const;
    // The cell's context menu, its undo, redo and paste those of the grid.
    std::unique_ptr<QMenu> ContextMenu();

  protected:
    bool event(QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void focusInEvent(QFocusEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    bool WholeTextSelected() const;
    bool AtTextStart() const;
    bool AtTextEnd() const;
    // Pastes at the caret, over the selection.
    void PasteHere(QClipboard::Mode mode);
    int TextRoom() const;
    void PaintCut();
    void PaintFocusFrame();
    void Recolour();

    StringGrid& grid_;
    int col_;
    int row_;
    bool pressEntered_ = false;  // a click made the cell current: select, no drag
    QString mark_;
    bool faded_ = false;
    bool tinted_ = true;
    QPalette plain_;  // nothing set: the grid's colours
};

// A cell's text, one byte a character wherever it can be (every text that
// a file or the keyboard brings), else as it is: a loaded system of tens of
// megabytes takes no more memory than its file.
class CellText {
  public:
    void Set(const QString& text);
    void SetLatin1(QByteArray bytes) {
        bytes_ = std::move(bytes);
        text_.clear();
        wide_ = false;
    }
    // The text in the 8-bit character set; a character without a code
    // there becomes '?'.
    QByteArray Latin1() const { return wide_ ? text_.toLatin1() : bytes_; }
    QString Get() const { return wide_ ? text_ : QString::fromLatin1(bytes_); }
    qsizetype Size() const { return wide_ ? text_.size() : bytes_.size(); }
    bool IsEmpty() const { return Size() == 0; }
    // The first characters, for an editor that shows only those.
    QString Left(qsizetype n) const {
        return wide_ ? text_.left(n) : QString::fromLatin1(bytes_.left(n));
    }
    // A text kept from earlier shares its characters with the cell until
    // either changes: the comparison of tens of megabytes costs nothing then.
    bool operator==(const CellText& other) const {
        if (wide_ != other.wide_) return false;  // the same text is stored alike
        if (wide_) return text_ == other.text_;
        return (bytes_.constData() == other.bytes_.constData() &&
                bytes_.size() == other.bytes_.size()) ||
               bytes_ == other.bytes_;
    }

  private:
    QByteArray bytes_;
    QString text_;
    bool wide_ = false;
};

class StringGrid : public QFrame {
    Q_OBJECT
  public:
    // Cells can be addressed up to this many columns and rows.
    static constexpr int kCapacity = 10;
    static constexpr int kCellWidth = 64;
    static constexpr int kCellHeight = 24;
    static constexpr int kLineWidth = 1;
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
    qsizetype CellSize(int col, int row) const;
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
    CharacterFilter InputFilter() const { return filter_; }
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
    QColor LineColour() const;

  signals:
    // The user changed cells: typing, pasting, cutting, undo or redo; never
    // a write of the program's.
    void CellsEdited();

  protected:
    bool focusNextPrevChild(bool next) override;
    void resizeEvent(QResizeEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

  private:
    friend class GridCell;
    friend class CellEditCommand;

    struct CellChange {
        int col;
        int row;
        QString before;
        QString after;
    };

    void Move(int dCol, int dRow);
    // Return and Enter: the cell below, or the text of the bottom one selected.
    void Confirm();
    void Became(GridCell& cell);
    // Whatever the editor's own editing did (typing, deleting, cutting).
    void Edited(GridCell& cell);
    // A clipboard text put in at `from`, over `length` characters: a block
    // (tabs between columns, line ends between rows, or a spreadsheet's
    // SYLK cells) replaces whole cells from `cell` to the right and
    // downwards; a single field is inserted.
    void Paste(GridCell& cell, const Pasted& pasted, int from, int length);
    // Every change of the user's goes through here, so that it can be
    // taken back; `caret` is where it stands afterwards (-1: text selected).
    void Change(GridCell& cell, QList<CellChange> changes, int caret, bool typing);
    void Undo();
    void Redo();
    bool CanUndo() const;
    bool CanRedo() const;
    // The one place where a cell's text changes: store, editor and mark.
    void Put(int col, int row, const QString& text);
    void Put(int col, int row, CellText text,
             const std::optional<QString>& knownMark = std::nullopt);
    // After a program's write: the edits before it no longer fit the cells,
    // and the editor shows the new text from its start (or selected).
    void AfterProgramWrite(int col, int row);
    // Makes a cell current with the caret at `caret` (-1: text selected).
    void ShowCaret(int col, int row, int caret);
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
