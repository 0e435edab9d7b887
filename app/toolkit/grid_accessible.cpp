/*
 * Shows the grids, their cells, read-only fields and the window's announcer to assistive
 * technology. The installed factory maps each class name to an interface. The grid interface reads
 * rows, columns and cell editors from StringGrid. Cells add the table-cell view on top of a text
 * view shared with read-only fields, and they hand out header objects that are cached per grid.
 * AnnounceRows joins these parts: it sets the grid's description, makes the window's Announcer
 * speak it and sends a table-change event through a sink that can be swapped out. Table selection
 * is never offered, and every selection query answers empty or false.
 */
#include "app/toolkit/grid_accessible.h"

#include <QAccessibleWidget>
#include <QFontMetrics>
#include <QMap>
#include <QPointer>
#include <QWindow>
#include <algorithm>
#include <tuple>
#include <utility>

#include "app/toolkit/read_only_field.h"
#include "app/toolkit/string_grid.h"

namespace vektoria {

namespace {

// A column's or row's header: no widget, nothing drawn, only its name for
// screen readers, which name a cell by its headers ("Gleichung 2, x3").
class HeaderAccessible : public QAccessibleInterface {
  public:
    // grid_ is a QPointer: once the grid is destroyed, isValid turns false and window and parent
    // fall back to null.
    HeaderAccessible(StringGrid* grid, QAccessible::Role role, QString name)
        : grid_(grid), role_(role), name_(std::move(name)) {}
    bool isValid() const override { return !grid_.isNull(); }
    QObject* object() const override { return nullptr; }
    QWindow* window() const override { return grid_ ? grid_->window()->windowHandle() : nullptr; }
    QAccessibleInterface* parent() const override {
        return QAccessible::queryAccessibleInterface(grid_.data());
    }
    QAccessibleInterface* child(int) const override { return nullptr; }
    int childCount() const override { return 0; }
    int indexOfChild(const QAccessibleInterface*) const override { return -1; }
    QAccessibleInterface* childAt(int, int) const override { return nullptr; }
    QString text(QAccessible::Text t) const override {
        return t == QAccessible::Name ? name_ : QString();
    }
    void setText(QAccessible::Text, const QString&) override {}
    QRect rect() const override { return {}; }
    QAccessible::Role role() const override { return role_; }
    QAccessible::State state() const override {
        QAccessible::State st;
        st.readOnly = true;
        return st;
    }

  private:
    QPointer<StringGrid> grid_;
    QAccessible::Role role_;
    QString name_;
};

// One header object per grid, column or row and name, registered with Qt
// (which owns it) for as long as the grid lives.
QAccessibleInterface* Header(StringGrid* grid, QAccessible::Role role, const QString& name) {
    // The cache is keyed by grid pointer, role as an int and header name, so a renamed header gets
    // a new object and the old one stays until the grid goes.
    static QMap<std::tuple<StringGrid*, int, QString>, QAccessible::Id> ids;
    const auto key = std::make_tuple(grid, static_cast<int>(role), name);
    // A cached id that Qt no longer resolves falls through to a fresh registration, and the insert
    // below overwrites the stale entry.
    if (const auto found = ids.constFind(key); found != ids.cend())
        if (QAccessibleInterface* face = QAccessible::accessibleInterface(*found)) return face;
    const QAccessible::Id id =
        QAccessible::registerAccessibleInterface(new HeaderAccessible(grid, role, name));
    ids.insert(key, id);
    // Key and id are captured by value because the lambda runs long after this call. It
    // deregisters the interface, so no header outlives its grid.
    QObject::connect(grid, &QObject::destroyed, [key, id] {
        ids.remove(key);
        QAccessible::deleteAccessibleInterface(id);
    });
    return QAccessible::accessibleInterface(id);
}

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

    // The cast goes to the second base class, so Qt gets the adjusted pointer of the table
    // interface.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableInterface)
            return static_cast<QAccessibleTableInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // The grid hands the focus on to its current cell, which alone reports it.
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        st.focused = false;
        return st;
    }

    QAccessibleInterface* caption() const override { return nullptr; }
    QAccessibleInterface* summary() const override { return nullptr; }
    // The grid's editor lookup takes the column first, while the table interface passes the row
    // first. A missing editor gives a null interface.
    QAccessibleInterface* cellAt(int row, int column) const override {
        GridCell* cell = Grid()->CellEditor(column, row);
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override { return Grid()->ColumnHeader(column); }
    QString rowDescription(int row) const override { return Grid()->RowHeader(row); }
    int selectedColumnCount() const override { return 0; }
    int selectedRowCount() const override { return 0; }
    int columnCount() const override { return Grid()->ColCount(); }
    int rowCount() const override { return Grid()->RowCount(); }
    QList<int> selectedColumns() const override { return {}; }
    QList<int> selectedRows() const override { return {}; }
    bool isColumnSelected(int) const override { return false; }
    bool isRowSelected(int) const override { return false; }
    bool selectRow(int) override { return false; }
    bool selectColumn(int) override { return false; }
    bool unselectRow(int) override { return false; }
    bool unselectColumn(int) override { return false; }
    void modelChange(QAccessibleTableModelChangeEvent*) override {}

  private:
    // widget() is the StringGrid given to the constructor.
    StringGrid* Grid() const { return static_cast<StringGrid*>(widget()); }
};

// A line editor's text, caret and selection, for cells and fields.
class LineAccessible : public QAccessibleWidget, public QAccessibleTextInterface {
  public:
    LineAccessible(QLineEdit* edit, QAccessible::Role role) : QAccessibleWidget(edit, role) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TextInterface) return static_cast<QAccessibleTextInterface*>(this);
        return QAccessibleWidget::interface_cast(type);
    }

    // Value goes through WholeText, so a subclass can report more than the editor holds.
    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return WholeText();
        return QAccessibleWidget::text(t);
    }

    // Editable only where the user can type.
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        // A disabled field counts as read-only just like one set read-only.
        const bool editable = Edit()->isEnabled() && !Edit()->isReadOnly();
        st.editable = editable;
        st.readOnly = !editable;
        st.selectableText = true;
        return st;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        // Both outputs are zeroed first, so an index other than 0 or an empty selection still
        // leaves defined values.
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        // QLineEdit takes a start and a length: start 3 and end 7 select 4 characters from 3.
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    // On the text "12345678", text(2, 5) gives "345".
    QString text(int start, int end) const override { return WholeText().mid(start, end - start); }
    int characterCount() const override { return static_cast<int>(WholeText().size()); }

    // Where a character stands on the screen, so that a screen reader's
    // review reads the text and not the name.  Characters past what the
    // editor shows (a long file text) have no place.
    QRect characterRect(int offset) const override {
        const QString shown = Edit()->text();
        // This bounds check is against the editor's own text. Offsets that characterCount allows
        // beyond it get an empty rectangle.
        if (offset < 0 || offset >= shown.size()) return {};
        const QFontMetrics metrics = Edit()->fontMetrics();
        const QRect line = Line();
        // With TextStart 5 and the first two characters 14 pixels wide, character 2 starts at x =
        // 19.
        const int left = TextStart() + metrics.horizontalAdvance(shown.left(offset));
        const QRect local(left, line.top(),
                          std::max(1, metrics.horizontalAdvance(shown.at(offset))), line.height());
        // Screen readers work in screen coordinates, as does the point that offsetAtPoint
        // receives.
        return QRect(Edit()->mapToGlobal(local.topLeft()), local.size());
    }
    // The characters stand left to right, so the search halves the text:
    // each place costs the width of the text before it, and an editor may
    // hold tens of thousands of characters.  Where a rounded advance lets
    // two places touch, the first holds the point, as reading order has it.
    int offsetAtPoint(const QPoint& point) const override {
        int low = 0;
        // An empty text gives high = -1: the loop is skipped, last stays -1, and the check below
        // finds nothing.
        int high = static_cast<int>(Edit()->text().size()) - 1;
        int last = -1;  // the last character that starts at or before the point
        while (low <= high) {
            const int mid = low + (high - low) / 2;
            if (characterRect(mid).left() <= point.x()) {
                last = mid;
                low = mid + 1;
            } else {
                high = mid - 1;
            }
        }
        // last - 1 is checked first, so the earlier of two touching rectangles wins. A point above
        // or below the line hits neither and gives -1.
        for (int i = std::max(0, last - 1); i <= last; ++i)
            if (characterRect(i).contains(point)) return i;
        return -1;
    }
    // Only the caret moves; QLineEdit scrolls to keep its caret visible, and the end offset is not
    // used.
    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
    // One run over the whole text, with no attributes.
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
    // What the field holds, whatever part of it the editor shows.
    virtual QString WholeText() const { return Edit()->text(); }

  private:
    // The caret's line, in the editor's coordinates: its top and height.
    QRect Line() const { return Edit()->inputMethodQuery(Qt::ImCursorRectangle).toRect(); }
    // Where the text's first character starts, scrolled as the editor is:
    // the caret stands after the characters before it, in the middle of
    // the rectangle that Qt gives for it.
    int TextStart() const {
        // With a caret rectangle at left 40 and width 2, caretX is 41. If the 36 text pixels
        // before the caret are subtracted, the text starts at 5; scrolled text gives a negative
        // start.
        const QRect caret = Line();
        const int caretX = caret.left() + caret.width() / 2;
        return caretX - Edit()->fontMetrics().horizontalAdvance(
                            Edit()->text().left(Edit()->cursorPosition()));
    }
};

class CellAccessible : public LineAccessible, public QAccessibleTableCellInterface {
  public:
    explicit CellAccessible(GridCell* cell) : LineAccessible(cell, QAccessible::Cell) {}

    // The interfaces chain: the table cell is resolved here, text in LineAccessible, and
    // everything else in QAccessibleWidget.
    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return LineAccessible::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override {
        // The header text comes from the grid by the cell's column, and Header hands back the same
        // object on every call for that name.
        return {Header(Grid(), QAccessible::ColumnHeader, Grid()->ColumnHeader(Cell()->Col()))};
    }
    QList<QAccessibleInterface*> rowHeaderCells() const override {
        return {Header(Grid(), QAccessible::RowHeader, Grid()->RowHeader(Cell()->Row()))};
    }
    int columnIndex() const override { return Cell()->Col(); }
    int rowIndex() const override { return Cell()->Row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    // The cell's parent widget is the grid, so its parent interface is the table.
    QAccessibleInterface* table() const override { return parent(); }

  protected:
    // The text is read from the grid by column and row, so Value, text ranges and characterCount
    // follow the grid's stored text.
    QString WholeText() const override { return Grid()->Cell(Cell()->Col(), Cell()->Row()); }

  private:
    GridCell* Cell() const { return static_cast<GridCell*>(widget()); }
    // The cell must be a direct child of its StringGrid for this cast to hold.
    StringGrid* Grid() const { return static_cast<StringGrid*>(Cell()->parentWidget()); }
};

class AnnouncerAccessible : public QAccessibleWidget {
  public:
    explicit AnnouncerAccessible(Announcer* announcer)
        : QAccessibleWidget(announcer, QAccessible::Notification) {}
    QString text(QAccessible::Text t) const override {
        // The name is the text last passed to Announce, so a screen reader that speaks the shown
        // notification reads that text.
        if (t == QAccessible::Name) return static_cast<Announcer*>(widget())->Text();
        return QAccessibleWidget::text(t);
    }
};

// Qt passes the class name with its namespace. Null leaves every other class to Qt's default
// interfaces.
QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
    if (className == QLatin1String("vektoria::Announcer"))
        return new AnnouncerAccessible(static_cast<Announcer*>(object));
    if (className == QLatin1String("vektoria::StringGrid"))
        return new GridAccessible(static_cast<StringGrid*>(object));
    if (className == QLatin1String("vektoria::GridCell"))
        return new CellAccessible(static_cast<GridCell*>(object));
    if (className == QLatin1String("vektoria::ReadOnlyField"))
        return new LineAccessible(static_cast<QLineEdit*>(object), QAccessible::EditableText);
    return nullptr;
}

}  // namespace

AccessibilityEventSink& AccessibilityEvents() {
    // The sink starts as Qt's updateAccessibility and is returned by reference, so a test can
    // assign a recorder in its place.
    static AccessibilityEventSink sink = QAccessible::updateAccessibility;
    return sink;
}

// One pixel in the corner, transparent to the mouse, never focused and hidden until an
// announcement, so it can neither take clicks nor catch the focus.
Announcer::Announcer(QWidget* window) : QWidget(window) {
    setObjectName(QStringLiteral("Announcer"));
    setGeometry(0, 0, 1, 1);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setFocusPolicy(Qt::NoFocus);
    hide();
}

void Announcer::Announce(const QString& text) {
    // The text is set before showing, so that the name the screen reader asks for is already the
    // new one.
    text_ = text;
    // show() on a widget already visible does nothing, so hiding first makes every announcement a
    // fresh appearance, even one repeating the same text.
    hide();
    show();  // showing is what makes a screen reader speak a notification
}

Announcer& Announcer::Of(QWidget& window) {
    // Only direct children are searched, so each window keeps one announcer. A new one is owned by
    // the window as its parent.
    if (auto* existing = window.findChild<Announcer*>(QString(), Qt::FindDirectChildrenOnly))
        return *existing;
    return *new Announcer(&window);
}

void AnnounceRows(StringGrid& grid, int firstRow, int lastRow, const QString& description) {
    // The description is set first, so that a reader querying the grid on the event finds the new
    // text.
    grid.setAccessibleDescription(description);
    Announcer::Of(*grid.window()).Announce(description);
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(firstRow);
    event.setLastRow(lastRow);
    event.setFirstColumn(0);
    // All columns are covered: rows 2 to 5 of a four-column grid report columns 0 to 3.
    event.setLastColumn(grid.ColCount() - 1);
    // The event goes through the sink rather than straight to Qt, so that tests can record it.
    AccessibilityEvents()(&event);
}

void InstallGridAccessibility() {
    // A static local is initialised only once, so the factory is installed on the first call and
    // later calls do nothing.
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vektoria
