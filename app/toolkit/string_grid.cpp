#include "app/toolkit/string_grid.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPalette>
#include <QStringList>

#include "app/toolkit/grid_accessible.h"

namespace vektoria {

namespace {
// The frame around the cells: a sunken edge two pixels wide.
constexpr int kFrameWidth = 2;
constexpr char16_t kCtrlZ = 26;

// What a file can carry of a typed or pasted text: no line ends, no Ctrl-Z
// (it ends a file) and only characters of the 8-bit character set.
QString FileSafe(const QString& text) {
    QString safe;
    safe.reserve(text.size());
    for (QChar ch : text)
        if (ch != u'\n' && ch != u'\r' && ch != kCtrlZ && ch.unicode() <= 0xFF) safe += ch;
    return safe;
}

bool HasBlockSeparators(const QString& text) {
    return text.contains(u'\t') || text.contains(u'\n') || text.contains(u'\r');
}

// A pasted block's rows of fields; the line end after the last row (as
// spreadsheets copy) makes no row of its own.
QList<QStringList> BlockFields(QString block) {
    block.replace(QStringLiteral("\r\n"), QStringLiteral("\n")).replace(u'\r', u'\n');
    if (block.endsWith(u'\n')) block.chop(1);
    QList<QStringList> rows;
    for (const QString& line : block.split(u'\n')) rows.append(line.split(u'\t'));
    return rows;
}
}  // namespace

GridCell::GridCell(StringGrid& grid, int col, int row)
    : QLineEdit(&grid), grid_(grid), col_(col), row_(row) {
    setFrame(false);
    setTextMargins(1, 0, 1, 0);
    setMaxLength(StringGrid::kEditLimit);
    // Every keystroke is in the cell at once.
    connect(this, &QLineEdit::textEdited, this, [this] { grid_.Edited(*this); });
    setGeometry(kFrameWidth + col * (StringGrid::kCellWidth + StringGrid::kLineWidth),
                kFrameWidth + row * (StringGrid::kCellHeight + StringGrid::kLineWidth),
                StringGrid::kCellWidth, StringGrid::kCellHeight);
}

// With the whole text selected, the editor stands at both ends at once; with
// only part of it selected, at neither.
bool GridCell::WholeTextSelected() const {
    return selectionStart() == 0 && selectedText().size() == text().size();
}

bool GridCell::AtTextStart() const {
    return hasSelectedText() ? WholeTextSelected() : cursorPosition() == 0;
}

bool GridCell::AtTextEnd() const {
    return hasSelectedText() ? WholeTextSelected() : cursorPosition() == text().size();
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    // Ctrl+Tab leaves the grid: the window moves on to the next control.
    if ((event->key() == Qt::Key_Tab || event->key() == Qt::Key_Backtab) &&
        (event->modifiers() & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->modifiers() & ~(Qt::KeypadModifier)) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    switch (event->key()) {
        case Qt::Key_Up:
            grid_.Move(0, -1);
            return;
        case Qt::Key_Down:
            grid_.Move(0, 1);
            return;
        case Qt::Key_Left:
            if (AtTextStart()) {
                grid_.Move(-1, 0);
                return;
            }
            break;
        case Qt::Key_Right:
            if (AtTextEnd()) {
                grid_.Move(1, 0);
                return;
            }
            break;
        default:
            break;
    }
    QLineEdit::keyPressEvent(event);
}

void GridCell::ShowFromStart() {
    deselect();
    setCursorPosition(0);
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    grid_.Became(*this);
    // Typing replaces the text of a cell just entered from the keyboard.
    // Coming back from another window leaves text and caret as they were;
    // a click selects in mousePressEvent.
    switch (event->reason()) {
        case Qt::MouseFocusReason:
            pressEntered_ = true;
            break;
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::ShortcutFocusReason:
        case Qt::OtherFocusReason:
            selectAll();
            break;
        default:
            break;
    }
}

void GridCell::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    // Leaving the cell shows its text from the start again; a trip to
    // another window or a menu does not leave it.
    if (event->reason() != Qt::ActiveWindowFocusReason && event->reason() != Qt::PopupFocusReason)
        ShowFromStart();
}

// A click on a cell that is not being edited makes it current with its
// text selected, so that typing replaces it; inside the cell being edited
// a click places the caret.  The focus arrives before the press.
void GridCell::mousePressEvent(QMouseEvent* event) {
    if (!pressEntered_) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    selectAll();
    event->accept();
}

void GridCell::mouseMoveEvent(QMouseEvent* event) {
    if (pressEntered_) return;
    QLineEdit::mouseMoveEvent(event);
}

void GridCell::mouseReleaseEvent(QMouseEvent* event) {
    if (pressEntered_) {
        pressEntered_ = false;
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent)
    : QFrame(parent), colCount_(colCount), rowCount_(rowCount) {
    InstallGridAccessibility();
    setFrameStyle(QFrame::WinPanel | QFrame::Sunken);
    setLineWidth(kFrameWidth / 2);
    // The grid lines are the background showing between the cells.
    setAutoFillBackground(true);
    QPalette lines = palette();
    lines.setColor(QPalette::Window, palette().color(QPalette::Mid));
    setPalette(lines);
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c) editors_.push_back(new GridCell(*this, c, r));
    current_ = editors_.front();
    setFocusProxy(current_);
    setFocusPolicy(Qt::StrongFocus);
}

void StringGrid::SetReadOnly(bool readOnly) {
    readOnly_ = readOnly;
    for (int r = 0; r < rowCount_; ++r)
        for (int c = 0; c < colCount_; ++c)
            CellEditor(c, r)->setReadOnly(EditorReadOnly(Cell(c, r)));
}

GridCell* StringGrid::CellEditor(int col, int row) const {
    if (col < 0 || row < 0 || !Shown(col, row)) return nullptr;
    return editors_[static_cast<size_t>(row) * static_cast<size_t>(colCount_) +
                    static_cast<size_t>(col)];
}

QString StringGrid::Cell(int col, int row) const {
    if (!Addressable(col, row)) return {};
    return texts_[static_cast<size_t>(row)][static_cast<size_t>(col)];
}

void StringGrid::SetCell(int col, int row, const QString& text) {
    if (!Addressable(col, row)) return;
    texts_[static_cast<size_t>(row)][static_cast<size_t>(col)] = text;
    if (GridCell* editor = CellEditor(col, row)) {
        editor->setReadOnly(EditorReadOnly(text));
        editor->setText(text.left(kEditLimit));
        if (editor->hasFocus())
            editor->selectAll();
        else
            editor->ShowFromStart();
    }
}

void StringGrid::Edited(GridCell& cell) {
    QString& stored = texts_[static_cast<size_t>(cell.Row())][static_cast<size_t>(cell.Col())];
    const QString now = cell.text();
    if (FileSafe(now) == now && !now.contains(u'\t')) {
        stored = now;
        return;
    }
    // What the edit put in: the part between what stayed before and after.
    qsizetype prefix = 0;
    while (prefix < now.size() && prefix < stored.size() && now[prefix] == stored[prefix]) ++prefix;
    qsizetype suffix = 0;
    while (suffix < now.size() - prefix && suffix < stored.size() - prefix &&
           now[now.size() - 1 - suffix] == stored[stored.size() - 1 - suffix])
        ++suffix;
    const QString before = now.left(prefix);
    const QString after = now.right(suffix);
    const QString inserted = now.mid(prefix, now.size() - prefix - suffix);
    if (HasBlockSeparators(inserted)) {
        PasteBlock(cell, before, inserted, after);
        return;
    }
    PlaceEdit(cell, FileSafe(before) + FileSafe(inserted), FileSafe(after));
}

void StringGrid::PlaceEdit(GridCell& cell, const QString& head, const QString& tail) {
    texts_[static_cast<size_t>(cell.Row())][static_cast<size_t>(cell.Col())] = head + tail;
    cell.setText(head + tail);
    cell.setCursorPosition(static_cast<int>(head.size()));
}

void StringGrid::PasteBlock(GridCell& cell, const QString& before, const QString& inserted,
                            const QString& after) {
    const QList<QStringList> rows = BlockFields(inserted);
    for (qsizetype r = 0; r < rows.size(); ++r) {
        for (qsizetype c = 0; c < rows[r].size(); ++c) {
            const int col = cell.Col() + static_cast<int>(c);
            const int row = cell.Row() + static_cast<int>(r);
            if (!Shown(col, row)) continue;  // the rest of the block is dropped
            const QString field = FileSafe(rows[r][c]);
            if (r == 0 && c == 0) {
                PlaceEdit(cell, FileSafe(before) + field, FileSafe(after));
            } else {
                SetCell(col, row, field);
            }
        }
    }
}

void StringGrid::Became(GridCell& cell) {
    current_ = &cell;
    setFocusProxy(current_);
}

void StringGrid::Move(int dCol, int dRow) {
    const int col = CurrentCol() + dCol;
    const int row = CurrentRow() + dRow;
    if (col < 0 || row < 0 || !Shown(col, row)) return;  // no wrap at the edges
    CellEditor(col, row)->setFocus(Qt::OtherFocusReason);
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
