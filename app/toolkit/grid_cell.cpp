#include "app/toolkit/grid_cell.h"

#include <QAction>
#include <QDropEvent>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QStyleOptionFrame>

#include "app/toolkit/colours.h"
#include "app/toolkit/command.h"
#include "app/toolkit/pasted_text.h"

namespace vektoria {

namespace {
// The focus frame inside the current cell.
constexpr int kFocusFrameWidth = 2;
// The editor keeps this far from the cell's edges (QLineEdit's own margin).
constexpr int kEditorMargin = 2;

bool IsRedo(const QKeyEvent* event) {
    const auto mods = event->modifiers() & ~Qt::KeypadModifier;
    return event->matches(QKeySequence::Redo) ||
           (mods == Qt::ControlModifier && event->key() == Qt::Key_Y) ||
           (mods == (Qt::ControlModifier | Qt::ShiftModifier) && event->key() == Qt::Key_Z);
}

Pasted ClipboardPaste(QClipboard::Mode mode) {
    return PastedFrom(QGuiApplication::clipboard()->mimeData(mode));
}
}  // namespace

GridCell::GridCell(CellHost& host, QWidget* parent, int col, int row)
    : QLineEdit(parent), host_(host), col_(col), row_(row) {
    setFrame(false);
    setTextMargins(1, 0, 1, 0);
    // Every keystroke is in the cell at once.
    connect(this, &QLineEdit::textEdited, this, [this] { host_.Edited(*this); });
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
    RunCommand([&] { host_.Paste(*this, ClipboardPaste(mode), from, length); });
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
    if (event->matches(QKeySequence::Undo)) return host_.Undo();
    if (IsRedo(event)) return host_.Redo();
    if (event->matches(QKeySequence::Paste)) return PasteHere(QClipboard::Clipboard);
    if ((key == Qt::Key_Return || key == Qt::Key_Enter) && mods == Qt::NoModifier)
        return host_.Confirm();
    // Typed characters: the decimal comma (also the keypad's) types the
    // point, and what a file cannot carry is dropped.
    const QString text = event->text();
    if (!text.isEmpty() && text.front().isPrint() &&
        !(mods & (Qt::ControlModifier | Qt::MetaModifier))) {
        const QString typed = TypedText(text, host_.InputFilter());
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
            return host_.Move(0, -1);
        case Qt::Key_Down:
            return host_.Move(0, 1);
        case Qt::Key_Left:
            if (AtTextStart()) return host_.Move(-1, 0);
            break;
        case Qt::Key_Right:
            if (AtTextEnd()) return host_.Move(1, 0);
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
    parentWidget()->update(geometry().adjusted(-1, -1, 1, 1));  // the lines around it
}

void GridCell::SetFaded(bool faded) {
    if (faded == faded_) return;
    faded_ = faded;
    Recolour();
}

void GridCell::SetPlainPalette(const QPalette& palette) {
    plain_ = palette;
    Recolour();
    parentWidget()->update();  // the lines follow the cells' colour
}

// The tint of a mark and the grey of an old result, each kept apart from
// the background it is drawn on.
void GridCell::Recolour() {
    if (!Marked() && !faded_) {
        setPalette(plain_);
        return;
    }
    QPalette pal = plain_.resolve(parentWidget()->palette());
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
    if (host_.CellSize(col_, row_) > text().size()) return true;
    return fontMetrics().horizontalAdvance(text().left(kMostShown)) > TextRoom();
}

void GridCell::focusInEvent(QFocusEvent* event) {
    QLineEdit::focusInEvent(event);
    host_.Became(*this);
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
    add(QStringLiteral("&Rückgängig"), QKeySequence::Undo, host_.CanUndo(),
        [this] { host_.Undo(); });
    add(QStringLiteral("Wieder&herstellen"), QKeySequence::Redo, host_.CanRedo(),
        [this] { host_.Redo(); });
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
    RunCommand([&] { host_.Paste(*this, PastedFrom(event->mimeData()), at, 0); });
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
    QPen pen(FocusFrameColour(palette(), palette().color(QPalette::Base), host_.LineColour()),
             kFocusFrameWidth);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    const qreal half = kFocusFrameWidth / 2.0;
    painter.drawRect(QRectF(rect()).adjusted(half, half, -half, -half));
}

QColor GridCell::PlainBase() const {
    return plain_.resolve(parentWidget()->palette()).color(QPalette::Active, QPalette::Base);
}

}  // namespace vektoria
