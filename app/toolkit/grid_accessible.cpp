#include "app/toolkit/grid_accessible.h"

#include <QAccessibleWidget>

#include "app/toolkit/read_only_field.h"
#include "app/toolkit/string_grid.h"

namespace vektoria {

namespace {

class GridAccessible : public QAccessibleWidget, public QAccessibleTableInterface {
  public:
    explicit GridAccessible(StringGrid* grid) : QAccessibleWidget(grid, QAccessible::Table) {}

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
    QAccessibleInterface* cellAt(int row, int column) const override {
        GridCell* cell = Grid()->CellEditor(column, row);
        return cell ? QAccessible::queryAccessibleInterface(cell) : nullptr;
    }
    int selectedCellCount() const override { return 0; }
    QList<QAccessibleInterface*> selectedCells() const override { return {}; }
    QString columnDescription(int column) const override {
        return QStringLiteral("Spalte %1").arg(column + 1);
    }
    QString rowDescription(int row) const override {
        return QStringLiteral("Zeile %1").arg(row + 1);
    }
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

    QString text(QAccessible::Text t) const override {
        if (t == QAccessible::Value) return Edit()->text();
        return QAccessibleWidget::text(t);
    }

    // Editable only where the user can type.
    QAccessible::State state() const override {
        QAccessible::State st = QAccessibleWidget::state();
        const bool editable = Edit()->isEnabled() && !Edit()->isReadOnly();
        st.editable = editable;
        st.readOnly = !editable;
        st.selectableText = true;
        return st;
    }

    void selection(int index, int* start, int* end) const override {
        *start = *end = 0;
        if (index != 0 || !Edit()->hasSelectedText()) return;
        *start = Edit()->selectionStart();
        *end = Edit()->selectionEnd();
    }
    int selectionCount() const override { return Edit()->hasSelectedText() ? 1 : 0; }
    void addSelection(int start, int end) override { setSelection(0, start, end); }
    void removeSelection(int) override { Edit()->deselect(); }
    void setSelection(int, int start, int end) override {
        Edit()->setSelection(start, end - start);
    }
    int cursorPosition() const override { return Edit()->cursorPosition(); }
    void setCursorPosition(int position) override { Edit()->setCursorPosition(position); }
    QString text(int start, int end) const override {
        return Edit()->text().mid(start, end - start);
    }
    int characterCount() const override { return static_cast<int>(Edit()->text().size()); }
    QRect characterRect(int) const override { return {}; }
    int offsetAtPoint(const QPoint&) const override { return -1; }
    void scrollToSubstring(int start, int) override { Edit()->setCursorPosition(start); }
    QString attributes(int, int* start, int* end) const override {
        *start = 0;
        *end = characterCount();
        return {};
    }

  protected:
    QLineEdit* Edit() const { return static_cast<QLineEdit*>(widget()); }
};

class CellAccessible : public LineAccessible, public QAccessibleTableCellInterface {
  public:
    explicit CellAccessible(GridCell* cell) : LineAccessible(cell, QAccessible::Cell) {}

    void* interface_cast(QAccessible::InterfaceType type) override {
        if (type == QAccessible::TableCellInterface)
            return static_cast<QAccessibleTableCellInterface*>(this);
        return LineAccessible::interface_cast(type);
    }

    bool isSelected() const override { return false; }
    QList<QAccessibleInterface*> columnHeaderCells() const override { return {}; }
    QList<QAccessibleInterface*> rowHeaderCells() const override { return {}; }
    int columnIndex() const override { return Cell()->Col(); }
    int rowIndex() const override { return Cell()->Row(); }
    int columnExtent() const override { return 1; }
    int rowExtent() const override { return 1; }
    QAccessibleInterface* table() const override { return parent(); }

  private:
    GridCell* Cell() const { return static_cast<GridCell*>(widget()); }
};

QAccessibleInterface* GridFactory(const QString& className, QObject* object) {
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
    static AccessibilityEventSink sink = QAccessible::updateAccessibility;
    return sink;
}

void AnnounceRows(StringGrid& grid, int firstRow, int lastRow, const QString& description) {
    grid.setAccessibleDescription(description);
    QAccessibleTableModelChangeEvent event(&grid, QAccessibleTableModelChangeEvent::DataChanged);
    event.setFirstRow(firstRow);
    event.setLastRow(lastRow);
    event.setFirstColumn(0);
    event.setLastColumn(grid.ColCount() - 1);
    AccessibilityEvents()(&event);
}

void InstallGridAccessibility() {
    static const bool installed = [] {
        QAccessible::installFactory(GridFactory);
        return true;
    }();
    (void)installed;
}

}  // namespace vektoria
