#include "app/toolkit/string_grid.h"

#include <QAction>
#include <QClipboard>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QUndoStack>
#include <algorithm>
#include <memory>
#include <utility>

#include "app/toolkit/colours.h"
#include "app/toolkit/command.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/grid_accessible.h"
#include "app/toolkit/pasted_text.h"

namespace vektoria {

namespace {
// The frame around the cells: a sunken edge two pixels wide.
constexpr int kFrameWidth = 2;
// The focus frame inside the current cell.
constexpr int kFocusFrameWidth = 2;
// The editor keeps this far from the cell's edges (QLineEdit's own margin).
constexpr int kEditorMargin = 2;
// A cell is 64 pixels wide: no more characters than this can show in it.
constexpr qsizetype kMostShown = 256;

bool IsRedo(const QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Redo) ||
           (mods == Qt::ControlModifier && event->key() == Qt::Key_Y) ||
           (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Z);
}

Pasted ClipboardPaste(QClipboard::Mode mode) {
    return PastedFrom(QGuiApplication::clipboard()->mimeData(mode));
}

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

// One step of the window's history: the cells one edit changed, with their
// texts before and after, and the cell where the caret stood.
class CellEditCommand : public QUndoCommand {
  public:
    CellEditCommand(StringGrid& grid, int col, int row, QList<StringGrid::CellChange> changes,
                    int caret, int typingRun)
        : grid_(grid),
          col_(col),
          row_(row),
          changes_(std::move(changes)),
          caret_(caret),
          typingRun_(typingRun) {}

    void redo() override {
        for (const auto& c : changes_) grid_.Put(c.col, c.row, c.after);
        grid_.ShowCaret(col_, row_, caret_);
        emit grid_.CellsEdited();
    }
    void undo() override {
        for (auto c = changes_.crbegin(); c != changes_.crend(); ++c)
            grid_.Put(c->col, c->row, c->before);
        grid_.ShowCaret(col_, row_, -1);
        emit grid_.CellsEdited();
    }
    // Typing into one cell, until the cell is left, is one step.
    int id() const override { return typingRun_ >= 0 ? 1 : -1; }
    bool mergeWith(const QUndoCommand* other) override {
        const auto* next = static_cast<const CellEditCommand*>(other);  // same id, same class
        if (&next->grid_ != &grid_ || next->typingRun_ != typingRun_ || next->col_ != col_ ||
            next->row_ != row_)
            return false;
        changes_.front().after = next->changes_.front().after;
        caret_ = next->caret_;
        setObsolete(changes_.front().before == changes_.front().after);
        return true;
    }

  private:
    StringGrid& grid_;
    int col_;
    int row_;
    QList<StringGrid::CellChange> changes_;
    int caret_;
    int typingRun_;
};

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

void GridCell::PasteHere(QClipboard::Mode mode) {
    if (isReadOnly()) return;
    const int from = hasSelectedText() ? selectionStart() : cursorPosition();
    const int length = hasSelectedText() ? static_cast<int>(selectedText().size()) : 0;
    // The clipboard may hold more than memory takes: fetching it is part
    // of the command.
    RunCommand([&] { grid_.Paste(*this, ClipboardPaste(mode), from, length); });
}

// The keys that undo, redo and paste are the grid's, not the editor's.
bool GridCell::event(QEvent* event) {
    if (event->type() == QEvent::ShortcutOverride) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (IsRedo(key) || key->matches(QKeySequence::Undo)) {
            key->accept();
            return true;
        }
    }
    return QLineEdit::event(event);
}

void GridCell::keyPressEvent(QKeyEvent* event) {
    const int key = event->key();
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    // Ctrl+Tab leaves the grid: the window moves on to the next control.
    if ((key == Qt::Key_Tab || key == Qt::Key_Backtab) && (mods & Qt::ControlModifier)) {
        event->ignore();
        return;
    }
    if (event->matches(QKeySequence::Undo)) return grid_.Undo();
    if (IsRedo(event)) return grid_.Redo();
    if (event->matches(QKeySequence::Paste)) return PasteHere(QClipboard::Clipboard);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier)
        return grid_.Confirm();
    // Typed characters: the decimal comma (also the keypad's) types the
    // point, and what a file cannot carry is dropped.
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString typed = TypedText(text, grid_.InputFilter());
        if (typed != text) {
            if (typed.isEmpty()) return event->accept();
            QKeyEvent replaced(event->type(), key, event->modifiers(), typed, event->isAutoRepeat(),
                               static_cast<quint16>(event->count()));
            QLineEdit::keyPressEvent(&replaced);
            event->setAccepted(replaced.isAccepted());
            return;
        }
    }
    if (mods != Qt::NoModifier) return QLineEdit::keyPressEvent(event);
    switch (key) {
        case Qt::Key_Up:
            return grid_.Move(0, -1);
        case Qt::Key_Down:
            return grid_.Move(0, 1);
        case Qt::Key_Left:
            if (AtTextStart()) return grid_.Move(-1, 0);
            break;
        case Qt::Key_Right:
            if (AtTextEnd()) return grid_.Move(1, 0);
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

void GridCell::SetMark(const QString& why, bool tinted) {
    if (why == mark_ && tinted == tinted_) return;
    mark_ = why;
    tinted_ = tinted;
    setToolTip(why);
    Recolour();
    grid_.update(geometry().adjusted(-1, -1, 1, 1));  // the lines around it
}

void GridCell::SetFaded(bool faded) {
    if (faded == faded_) return;
    faded_ = faded;
    Recolour();
}

void GridCell::SetPlainPalette(const QPalette& palette) {
    plain_ = palette;
    Recolour();
    grid_.update();  // the lines follow the cells' colour
}

// The tint of a mark and the grey of an old result, each kept apart from
// the background it is drawn on.
void GridCell::Recolour() {
    if (!Marked() && !faded_) {
        setPalette(plain_);
        return;
    }
    QPalette pal = plain_.resolve(grid_.palette());
    for (auto group : {QPalette::Active, QPalette::Inactive, QPalette::Disabled}) {
        if (Marked()) {
            pal.setColor(group, QPalette::Base, MarkTint());
            pal.setColor(group, QPalette::Text, MarkText());
        }
        if (faded_)
            pal.setColor(group, QPalette::Text, FadedText(pal.color(group, QPalette::Base)));
    }
    setPalette(pal);
}

bool GridCell::ShownCut() const {
    if (grid_.CellSize(col_, row_) > text().size()) return true;
    return fontMetrics().horizontalAdvance(text().left(kMostShown)) > TextRoom();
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
// a click places the caret.  The focus arrives before the press.  The
// middle button pastes the selection of the window system where it is
// released, as everywhere under X11.
void GridCell::mousePressEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        pressEntered_ = false;
        event->accept();
        return;
    }
    if (!pressEntered_) {
        QLineEdit::mousePressEvent(event);
        return;
    }
    selectAll();
    event->accept();
}

void GridCell::mouseMoveEvent(QMouseEvent* event) {
    if (pressEntered_ || (event->buttons() & Qt::MiddleButton)) return;
    QLineEdit::mouseMoveEvent(event);
}

void GridCell::mouseReleaseEvent(QMouseEvent* event) {
    if (event->button() == Qt::MiddleButton) {
        if (QGuiApplication::clipboard()->supportsSelection() && !isReadOnly()) {
            deselect();
            setCursorPosition(cursorPositionAt(event->position().toPoint()));
            PasteHere(QClipboard::Selection);
        }
        event->accept();
        return;
    }
    if (pressEntered_) {
        pressEntered_ = false;
        return;
    }
    QLineEdit::mouseReleaseEvent(event);
}

// A double click takes the whole text, sign and exponent included.
void GridCell::mouseDoubleClickEvent(QMouseEvent* event) {
    if (event->button() != Qt::LeftButton) return QLineEdit::mouseDoubleClickEvent(event);
    pressEntered_ = false;
    selectAll();
    event->accept();
}

// The editor's own menu, in German, with the grid's undo, redo and paste.
std::unique_ptr<QMenu> GridCell::ContextMenu() {
    auto menu = std::make_unique<QMenu>();
    const bool editable = !isReadOnly();
    const auto add = [this, &menu](const QString& text, QKeySequence::StandardKey key, bool enabled,
                                   auto handler) {
        const QString shortcut = QKeySequence(key).toString(QKeySequence::NativeText);
        QAction* action = menu->addAction(shortcut.isEmpty() ? text : text + u'\t' + shortcut);
        action->setEnabled(enabled);
        connect(action, &QAction::triggered, this, handler);
    };
    add(QStringLiteral("&Rückgängig"), QKeySequence::Undo, grid_.CanUndo(),
        [this] { grid_.Undo(); });
    add(QStringLiteral("Wieder&herstellen"), QKeySequence::Redo, grid_.CanRedo(),
        [this] { grid_.Redo(); });
    menu->addSeparator();
    add(QStringLiteral("&Ausschneiden"), QKeySequence::Cut, editable && hasSelectedText(),
        [this] { cut(); });
    add(QStringLiteral("&Kopieren"), QKeySequence::Copy, hasSelectedText(), [this] { copy(); });
    add(QStringLiteral("&Einfügen"), QKeySequence::Paste,
        editable && OffersPaste(QGuiApplication::clipboard()->mimeData()),
        [this] { PasteHere(QClipboard::Clipboard); });
    add(QStringLiteral("&Löschen"), QKeySequence::UnknownKey, editable && hasSelectedText(),
        [this] { del(); });
    menu->addSeparator();
    add(QStringLiteral("Alles &auswählen"), QKeySequence::SelectAll, !text().isEmpty(),
        [this] { selectAll(); });
    return menu;
}

void GridCell::contextMenuEvent(QContextMenuEvent* event) {
    const std::unique_ptr<QMenu> menu = ContextMenu();
    menu->exec(event->globalPos());
}

// Text dropped from elsewhere is pasted where it lands; moving text
// inside the cell stays the editor's.
void GridCell::dropEvent(QDropEvent* event) {
    if (event->source() == this || !OffersPaste(event->mimeData()))
        return QLineEdit::dropEvent(event);
    if (isReadOnly()) return event->ignore();
    const int at = cursorPositionAt(event->position().toPoint());
    RunCommand([&] { grid_.Paste(*this, PastedFrom(event->mimeData()), at, 0); });
    event->acceptProposedAction();
}

// A spreadsheet's cells without a text beside them drop like any other.
void GridCell::dragEnterEvent(QDragEnterEvent* event) {
    if (event->source() != this && !isReadOnly() && OffersPaste(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragEnterEvent(event);
}

void GridCell::dragMoveEvent(QDragMoveEvent* event) {
    if (event->source() != this && !isReadOnly() && OffersPaste(event->mimeData())) {
        event->acceptProposedAction();
        return;
    }
    QLineEdit::dragMoveEvent(event);
}

void GridCell::paintEvent(QPaintEvent* event) {
    if (!hasFocus() && ShownCut())
        PaintCut();
    else
        QLineEdit::paintEvent(event);
    if (hasFocus()) PaintFocusFrame();
}

QString GridCell::ShownText() const {
    if (!ShownCut()) return text();
    const QString ellipsis(QChar(0x2026));
    const QString shown = text().left(kMostShown);
    const QFontMetrics& metrics = fontMetrics();
    qsizetype kept = 0;
    while (kept < shown.size() &&
           metrics.horizontalAdvance(shown.left(kept + 1) + ellipsis) <= TextRoom())
        ++kept;
    return shown.left(kept) + ellipsis;
}

int GridCell::TextRoom() const {
    return contentsRect().width() - textMargins().left() - textMargins().right() -
           2 * kEditorMargin;
}

// A text that does not fit is shown up to "…", never as a shorter number.
void GridCell::PaintCut() {
    QPainter painter(this);
    QStyleOptionFrame panel;
    initStyleOption(&panel);
    style()->drawPrimitive(QStyle::PE_PanelLineEdit, &panel, &painter, this);
    const QRect room = style()
                           ->subElementRect(QStyle::SE_LineEditContents, &panel, this)
                           .marginsRemoved(textMargins())
                           .adjusted(kEditorMargin, 0, -kEditorMargin, 0);
    painter.setPen(panel.palette.color(QPalette::Text));
    painter.drawText(room, Qt::AlignLeft | Qt::AlignVCenter, ShownText());
}

// The current cell shows a frame, also while empty and while the caret
// blinks off.
void GridCell::PaintFocusFrame() {
    QPainter painter(this);
    QPen pen(FocusFrameColour(palette(), palette().color(QPalette::Base), grid_.LineColour()),
             kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

StringGrid::StringGrid(int colCount, int rowCount, QWidget* parent)
    : QFrame(parent), colCount_(colCount), rowCount_(rowCount) {
    InstallGridAccessibility();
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
        for (int c = 0; c < colCount_; ++c) editors_.push_back(new GridCell(*this, c, r));
    current_ = editors_.front();
    setFocusProxy(current_);
    setFocusPolicy(Qt::StrongFocus);
}

QColor GridCell::PlainBase() const {
    return plain_.resolve(grid_.palette()).color(QPalette::Active, QPalette::Base);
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
    painter.setPen(QPen(ring, 1));
    painter.setBrush(Qt::NoBrush);
    for (const GridCell* editor : editors_)
        if (editor->Marked()) painter.drawRect(editor->geometry().adjusted(-1, -1, 0, 0));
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

void CellText::Set(const QString& text) {
    // All the characters at once, without stopping early: the compiler
    // makes it a few vector instructions per sixteen characters.
    ushort all = 0;
    const ushort* utf16 = text.utf16();
    for (qsizetype i = 0; i < text.size(); ++i) all |= utf16[i];
    wide_ = all > 0xFF;
    if (wide_) {
        text_ = text;
        bytes_.clear();
    } else {
        bytes_ = text.toLatin1();
        text_.clear();
    }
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
    const QString shown = cell.Size() > kEditLimit ? cell.Left(kMostShown) : cell.Get();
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
