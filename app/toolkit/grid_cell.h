// The editor of one shown cell of a grid: the keys, the mouse, the menu,
// and how a cell shows its text, its mark and the focus.
#pragma once

#include <QClipboard>
#include <QColor>
#include <QLineEdit>
#include <QPalette>
#include <QString>
#include <QWidget>
#include <memory>

#include "app/toolkit/pasted_text.h"

class QMenu;

namespace vektoria {

class GridCell;

// What a cell asks of the grid it sits in: the moves between cells, the
// history of edits, pastes, and what it needs to know to draw itself.
class CellHost {
  public:
    virtual void Move(int dCol, int dRow) = 0;
    // Return and Enter.
    virtual void Confirm() = 0;
    // The cell has the focus now.
    virtual void Became(GridCell& cell) = 0;
    // Whatever the editor's own editing did (typing, deleting, cutting).
    virtual void Edited(GridCell& cell) = 0;
    // A clipboard text put in at `from`, over `length` characters.
    virtual void Paste(GridCell& cell, const Pasted& pasted, int from, int length) = 0;
    virtual void Undo() = 0;
    virtual void Redo() = 0;
    virtual bool CanUndo() const = 0;
    virtual bool CanRedo() const = 0;
    // The length of the cell's whole text, which may be more than the editor holds.
    virtual qsizetype CellSize(int col, int row) const = 0;
    virtual CharacterFilter InputFilter() const = 0;
    virtual QColor LineColour() const = 0;

  protected:
    ~CellHost() = default;
};

// The editor of one shown cell.
class GridCell : public QLineEdit {
    Q_OBJECT
  public:
    // A cell of `host`, drawn on `parent` (the host itself).
    GridCell(CellHost& host, QWidget* parent, int col, int row);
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
    QString Mark() const { return mark_; }  // read by the tests
    // Greys the text: a result that no longer belongs to the system beside it.
    void SetFaded(bool faded);
    bool Faded() const { return faded_; }  // read by the tests
    // The colours of the cell while it is neither marked nor greyed.
    void SetPlainPalette(const QPalette& palette);
    QColor PlainBase() const;
    // Whether the text does not fit the cell, so that it is shown cut with
    // "…" while the cell is not being edited.
    bool ShownCut() const;
    // What the cell shows while it is not being edited: the text, or as
    // much of it as fits followed by "…".
    QString ShownText() const;
    // A cell is 64 pixels wide: no more characters than this can show in it.
    static constexpr qsizetype kMostShown = 256;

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

    CellHost& host_;
    int col_;
    int row_;
    bool pressEntered_ = false;  // a click made the cell current: select, no drag
    QString mark_;
    bool faded_ = false;
    bool tinted_ = true;
    QPalette plain_;  // nothing set: the grid's colours
};

}  // namespace vektoria
