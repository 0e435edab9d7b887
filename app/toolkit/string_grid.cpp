#include "app/toolkit/string_grid.h"

#include <QPainter>
#include <QPalette>
#include <QUndoStack>
#include <algorithm>
#include <utility>

#include "app/toolkit/colours.h"
#include "app/toolkit/dialogs.h"

namespace vektoria {

namespace {
QString Counted(int n, const char* one, const char* many) {
    return QStringLiteral("%1 %2").arg(n).arg(QString::fromUtf8(n == 1 ? one : many));
}

// What a paste that did not fit says.
QString LeftOutText(int cols, int rows) {
    QStringList parts;
    if (cols > 0) parts << Counted(cols, "Spalte", "Spalten");
    if (rows > 0) parts << Counted(rows, "Zeile", "Zeilen");
    return QStringLiteral("Eingefügt, soweit die Tabelle reicht: %1 weggelassen.")
        .arg(parts.join(QStringLiteral(" und ")));
}
}  // namespace

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent)
    : QFrame(parent), colCount_(colCount), rowCount_(rowCount) {
    // The frame's room; paintEvent draws it, the lines and the edges.
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kFrameWidth / 2);
    // Selected text stands out from the selection as text must.
    QPalette pal = palette();
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled})
        pal.setColor(group, QPalette::Highlight,
                     Contrasting(pal.color(group, QPalette::Highlight),
                                 pal.color(group, QPalette::HighlightedText), kTextContrast));
    setPalette(pal);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c) {
            auto* editor = new GridCell(*this, this, c, r);
            editor->setMaxLength(kEditLimit);
            editor->setGeometry(kFrameWidth + c * (kCellWidth + kLineWidth),
                                kFrameWidth + r * (kCellHeight + kLineWidth), kCellWidth,
                                kCellHeight);
            editors_.push_back(editor);
        }
    current_ = editors_.front();
    setFocusProxy(current_);
    setFocusPolicy(Qt::StrongFocus);
}

QColor StringGrid::CellColour() const { return editors_.front()->PlainBase(); }

// The grid lines, dark enough to tell the cells apart under any scheme.
QColor StringGrid::LineColour() const {
    return Contrasting(palette().color(QPalette::Active, QPalette::Mid), CellColour(),
                       kMarkContrast);
}

// The lines are the background showing between the cells.  The frame is
// sunken, darker above and to the left, and every side of it stands out
// from the window around and from the cells inside; a marked cell is
// ringed by lines that stand out from its tint.
void StringGrid::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    const QColor cells = CellColour();
    const QColor lines = LineColour();
    painter.fillRect(rect(), lines);
    const QColor around = ColourAround(*this);
    const QColor upper = Contrasting(palette().color(QPalette::Active, QPalette::Dark), around,
                                     kTextContrast, cells);
    const QColor lower =
        Contrasting(palette().color(QPalette::Active, QPalette::Mid), around, kMarkContrast, cells);
    const QRect r = rect();
    painter.fillRect(QRect(r.left(), r.top(), r.width(), 1), upper);
    painter.fillRect(QRect(r.left(), r.top(), 1, r.height()), upper);
    painter.fillRect(QRect(r.left() + 1, r.bottom(), r.width() - 1, 1), lower);
    painter.fillRect(QRect(r.right(), r.top() + 1, 1, r.height() - 1), lower);
    const QColor ring = Contrasting(lines, MarkTint(), kMarkContrast);
    // Each line of the ring is painted two pixels wide, centred on the grid
    // line: the cells cover the half that falls on them, and whichever
    // device pixel of the line they leave free shows the ring, also at a
    // scale factor such as 1.5, where a cell covers part of the line.  The
    // frame's outer edge stays as it is.
    painter.setClipRect(r.adjusted(1, 1, -1, -1));
    for (const GridCell* editor : editors_) {
        if (!editor->Marked()) continue;
        const QRectF cell(editor->geometry());
        const QRectF outer = cell.adjusted(-1.5, -1.5, 1.5, 1.5);
        painter.fillRect(QRectF(outer.left(), outer.top(), outer.width(), 2), ring);
        painter.fillRect(QRectF(outer.left(), cell.bottom() - 0.5, outer.width(), 2), ring);
        painter.fillRect(QRectF(outer.left(), outer.top(), 2, outer.height()), ring);
        painter.fillRect(QRectF(cell.right() - 0.5, outer.top(), 2, outer.height()), ring);
    }
}

// A grid narrower than its cells (the one-column grids) cuts its last
// column at the frame: each editor is as large as the part of its cell that
// is seen, so that what fits, the cut mark and the focus frame go by what
// the user sees, and the frame stays visible on every side.
void StringGrid::resizeEvent(QResizeEvent* event) {
    QFrame::resizeEvent(event);
    const QRect inside = contentsRect();
    for (GridCell* editor : editors_) {
        const QRect cell(editor->pos(), QSize(kCellWidth, kCellHeight));
        editor->resize(cell.intersected(inside).size());
    }
}

void StringGrid::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c)
            CellEditor(c, r)->setReadOnly(EditorReadOnly(CellSize(c, r)));
}

void StringGrid::SetCellCheck(CellCheck check) {
    check_ = std::move(check);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c) Put(c, r, Cell(c, r));
}

void StringGrid::SetHistory(QUndoStack* history) { history_ = history; }

GridCell* StringGrid::CellEditor(int col, int row) const {
    if (col < 0 || row < 0 || !Shown(col, row)) return nullptr;
    return editors_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) +
                    static_cast<size_t>(col)];
}

QString StringGrid::Cell(int col, int row) const {
    if (!Addressable(col, row)) return {};
    return Text(col, row).Get();
}

QByteArray StringGrid::CellLatin1(int col, int row) const {
    if (!Addressable(col, row)) return {};
    return Text(col, row).Latin1();
}

qsizetype StringGrid::CellSize(int col, int row) const {
    return Addressable(col, row) ? Text(col, row).Size() : 0;
}

QSize StringGrid::HeldExtent() const {
    QSize extent(0, 0);
    for (int r = 0; r < kCapacity; ++r)
        for (int c = 0; c < kCapacity; ++c)
            if (!Text(c, r).IsEmpty()) extent = extent.expandedTo(QSize(c + 1, r + 1));
    return extent;
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (!Addressable(col, row)) return;
    ForgetNote(col, row);
    Put(col, row, text);
    AfterProgramWrite(col, row);
}

void StringGrid::SetCellLatin1(int col, int row, QByteArray text,
                               const std::optional<QString>& mark) {
    if (!Addressable(col, row)) return;
    CellText cell;
    cell.SetLatin1(std::move(text));
    ForgetNote(col, row);
    Put(col, row, std::move(cell), mark);
    AfterProgramWrite(col, row);
}

void StringGrid::AfterProgramWrite(int col, int row) {
    if (history_ && history_->count() > 0) history_->clear();
    if (GridCell* editor = CellEditor(col, row)) {
        if (editor->hasFocus())
            editor->selectAll();
        else
            editor->ShowFromStart();
    }
}

void StringGrid::Put(int col, int row, const QString& text) {
    CellText cell;
    cell.Set(text);
    Put(col, row, std::move(cell));
}

void StringGrid::Put(int col, int row, CellText text, const std::optional<QString>& knownMark) {
    CellText& cell = Text(col, row);
    cell = std::move(text);
    GridCell* editor = CellEditor(col, row);
    if (!editor) return;
    editor->setReadOnly(EditorReadOnly(cell.Size()));
    // A text too long to edit shows only as much as a cell can: laying out
    // tens of thousands of characters to show ten costs more than the Load.
    const QString shown = cell.Size() > kEditLimit ? cell.Left(GridCell::kMostShown) : cell.Get();
    if (editor->text() != shown) {
        editor->setText(shown);
        if (!editor->hasFocus()) editor->ShowFromStart();
    }
    QString mark;
    if (check_ && !cell.IsEmpty()) mark = knownMark ? *knownMark : check_(cell.Latin1());
    const PasteNote& note = Note(col, row);
    if (mark.isEmpty() && !note.note.isEmpty() && note.text == cell.Get()) mark = note.note;
    editor->SetMark(mark);
}

void StringGrid::Edited(GridCell& cell) {
    const QString before = Cell(cell.Col(), cell.Row());
    QString now = cell.text();
    int caret = cell.cursorPosition();
    // What the edit put in ends at the caret: the part between what stayed
    // before and after it.  Only that part is filtered, so that a file's
    // own characters elsewhere in the cell stay.
    qsizetype prefix = 0;
    while (prefix < caret && prefix < before.size() && now[prefix] == before[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < now.size() - caret && suffix < before.size() - prefix &&
           now[now.size() - 1 - suffix] == before[before.size() - 1 - suffix])
        ++suffix;
    const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
    const QString safe = Filtered(inserted, filter_);
    if (safe != inserted) {
        now = now.left(prefix) + safe + now.right(suffix);
        caret = static_cast<int>(prefix + safe.size());
    }
    ForgetNote(cell.Col(), cell.Row());  // typed text is the program's own notation
    Change(cell, {{cell.Col(), cell.Row(), before, now}}, caret, true);
}

void StringGrid::Paste(GridCell& cell, const Pasted& pasted, int from, int length) {
    if (cell.isReadOnly()) return;
    // What lands: the shown cells from the paste point on.
    const PasteRoom room{ColCount() - cell.Col(), RowCount() - cell.Row()};
    const PastedBlock block = ReadPasted(pasted, room, filter_);
    const QList<QStringList>& rows = block.cells;
    if (!block.block) {
        // A text longer than the editor takes is kept whole, as a file's:
        // the cell then only shows it.
        const QString before = Cell(cell.Col(), cell.Row());
        const QString& field = rows.front().front();
        const QString after = before.left(from) + field + before.mid(from + length);
        // A note is about the field: it stands when the field is the text.
        Note(cell.Col(), cell.Row()) = {after,
                                        after == field ? block.notes.front().front() : QString()};
        const int caret = static_cast<int>(std::min(from + field.size(), after.size()));
        Change(cell, {{cell.Col(), cell.Row(), before, after}}, caret, false);
        return;
    }
    QList<CellChange> changes;
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const int col = cell.Col() + static_cast<int>(c);
            const int row = cell.Row() + static_cast<int>(r);
            // Cells too long to edit keep their text.
            if (!Shown(col, row) || EditorReadOnly(CellSize(col, row))) continue;
            changes.append({col, row, Cell(col, row), rows[r][c]});
            Note(col, row) = {changes.back().after, block.notes[r][c]};
        }
    }
    Change(cell, changes, -1, false);
    if (block.colsLeftOut > 0 || block.rowsLeftOut > 0)
        Dialogs().ShowMessage(LeftOutText(block.colsLeftOut, block.rowsLeftOut));
}

void StringGrid::Change(GridCell& cell, QList<CellChange> changes, int caret, bool typing) {
    changes.removeIf([](const CellChange& c) { return c.before == c.after; });
    if (changes.isEmpty()) {
        // Nothing changed in the end (a dropped character): the editor
        // shows the cell's text again.
        Put(cell.Col(), cell.Row(), Cell(cell.Col(), cell.Row()));
        ShowCaret(cell.Col(), cell.Row(), caret);
        return;
    }
    if (history_) {
        history_->push(new CellEditCommand(*this, cell.Col(), cell.Row(), std::move(changes), caret,
                                           typing ? typingRun_ : -1));
        return;
    }
    for (const CellChange& c : changes) Put(c.col, c.row, c.after);
    ShowCaret(cell.Col(), cell.Row(), caret);
}

void StringGrid::ShowCaret(int col, int row, int caret) {
    GridCell* editor = CellEditor(col, row);
    if (!editor) return;
    if (!editor->hasFocus()) editor->setFocus(Qt::OtherFocusReason);
    if (caret < 0)
        editor->selectAll();
    else
        editor->setCursorPosition(caret);
}

void StringGrid::Undo() {
    if (history_) history_->undo();
}

void StringGrid::Redo() {
    if (history_) history_->redo();
}

bool StringGrid::CanUndo() const { return history_ && history_->canUndo(); }

bool StringGrid::CanRedo() const { return history_ && history_->canRedo(); }

void StringGrid::Became(GridCell& cell) {
    current_ = &cell;
    setFocusProxy(current_);
    ++typingRun_;
}

void StringGrid::Move(int dCol, int dRow) {
    const int col = CurrentCol() + dCol;
    const int row = CurrentRow() + dRow;
    if (col < 0 || row < 0 || !Shown(col, row)) return;  // no wrap at the edges
    CellEditor(col, row)->setFocus(Qt::OtherFocusReason);
}

void StringGrid::Confirm() {
    if (CurrentRow() + 1 < rowCount_)
        Move(0, 1);
    else
        current_->selectAll();
}

// Tab and Shift+Tab run through the cells row by row and wrap inside the grid.
bool StringGrid::focusNextPrevChild(bool next) {
    const int count = colCount_ * rowCount_;
    const int index = CurrentRow() * colCount_ + CurrentCol();
    const int target = (index + (next ? 1 : count - 1)) % count;
    editors_[static_cast<size_t>(target)]->setFocus(next ? Qt::TabFocusReason
                                                         : Qt::BacktabFocusReason);
    return true;
}

}  // namespace vektoria
