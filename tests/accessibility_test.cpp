// What a screen reader hears, through Qt's accessibility interface.
#include <QAccessible>
#include <algorithm>
#include <utility>
#include <vector>

#include "app/toolkit/grid_accessible.h"
#include "tests/window_fixture.h"

namespace vektoria {
namespace {

QString Spoken(QObject* object, QAccessible::Text what = QAccessible::Name) {
    QAccessibleInterface* face = QAccessible::queryAccessibleInterface(object);
    return face ? face->text(what) : QStringLiteral("<none>");
}

// Each widget's accessible Name must be exactly its label; on a mismatch the widget's object name
// is printed to tell which control failed.
TEST_F(WindowTest, EveryControlHasANameToSpeak) {
    const std::pair<QWidget*, QString> names[] = {
        {form->StringGrid1, "Faktoren"},   {form->StringGrid2, "Konstanten"},
        {form->StringGrid3, "Ergebnisse"}, {form->Button1, "Lösen"},
        {form->Button2, "Matrix löschen"}, {form->Button3, "Speichern"},
        {form->Button4, "Laden"},          {form->Button5, "Schließen"},
        {form->Button7, "Demo"},           {form->CheckBox1, "Gestaffelte Matrix ausgeben"},
        {form->Edit1, "Hinweis"},          {form->Edit2, "Offene Datei"},
    };
    for (const auto& [widget, name] : names)
        EXPECT_EQ(Spoken(widget), name) << widget->objectName().toStdString();
}

// A cell is named by its headers, not by a long name of its own, so that a
// screen reader says "Gleichung 3, x2, -5" once.
TEST_F(WindowTest, CellsReportTheirHeadersAndTheirText) {
    LoadDemoData();
    // CellEditor takes the column first, then the row: (1, 2) is column 1 of row 2, the cell that
    // the demo data fills with "-5".
    GridCell* cell = form->StringGrid1->CellEditor(1, 2);
    // An empty Name with the text as Value is what lets the headers below name the cell, so it is
    // spoken once rather than with a long name of its own.
    EXPECT_EQ(Spoken(cell), "");
    EXPECT_EQ(Spoken(cell, QAccessible::Value), "-5");
    // Indices count from 0 and header names from 1: column 1 is "x2", row 2 is "Gleichung 3". The
    // results grid names its rows by unknowns, so row 2 there is "x3".
    struct HeaderCase {
        StringGrid* grid;
        int col;
        int row;
        QString column;
        QString rowName;
    };
    const HeaderCase headers[] = {
        {form->StringGrid1, 1, 2, "x2", "Gleichung 3"},
        {form->StringGrid1, 5, 0, "x6", "Gleichung 1"},
        {form->StringGrid2, 0, 4, "Konstante", "Gleichung 5"},
        {form->StringGrid3, 0, 2, "Ergebnis", "x3"},
    };
    // Each cell needs exactly one column header and one row header; the size ASSERTs stop the case
    // before front() could be taken on an empty list. The headers' names must also match the
    // table's own column and row descriptions.
    for (const HeaderCase& h : headers) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(h.grid);
        QAccessibleTableCellInterface* where =
            face->tableInterface()->cellAt(h.row, h.col)->tableCellInterface();
        ASSERT_EQ(where->columnHeaderCells().size(), 1);
        ASSERT_EQ(where->rowHeaderCells().size(), 1);
        EXPECT_EQ(where->columnHeaderCells().front()->text(QAccessible::Name), h.column);
        EXPECT_EQ(where->columnHeaderCells().front()->role(), QAccessible::ColumnHeader);
        EXPECT_EQ(where->rowHeaderCells().front()->text(QAccessible::Name), h.rowName);
        EXPECT_EQ(where->rowHeaderCells().front()->role(), QAccessible::RowHeader);
        EXPECT_EQ(face->tableInterface()->columnDescription(h.col), h.column);
        EXPECT_EQ(face->tableInterface()->rowDescription(h.row), h.rowName);
    }
    // Solving the demo data writes x3 in row 2 of the results with four decimals, and the
    // open-file field shows the demo label.
    Click(form->Button1);
    EXPECT_EQ(Spoken(form->StringGrid3->CellEditor(0, 2), QAccessible::Value), "-9.5000");
    EXPECT_EQ(Spoken(form->Edit2, QAccessible::Value), "DEMO-DATEN!");
}

TEST_F(WindowTest, GridsAreTablesOfCells) {
    LoadDemoData();
    struct GridCase {
        StringGrid* grid;
        int columns;
    };
    // Every grid has 6 rows, and its accessible children are exactly its cells, rows times
    // columns: 36 for the factors, 6 each for the constants and the results.
    for (const GridCase& g : {GridCase{form->StringGrid1, 6}, GridCase{form->StringGrid2, 1},
                              GridCase{form->StringGrid3, 1}}) {
        QAccessibleInterface* face = QAccessible::queryAccessibleInterface(g.grid);
        ASSERT_NE(face, nullptr);
        EXPECT_EQ(face->role(), QAccessible::Table);
        QAccessibleTableInterface* table = face->tableInterface();
        ASSERT_NE(table, nullptr) << g.grid->objectName().toStdString();
        EXPECT_EQ(table->rowCount(), 6);
        EXPECT_EQ(table->columnCount(), g.columns);
        EXPECT_EQ(face->childCount(), 6 * g.columns);
    }
    QAccessibleTableInterface* factors =
        QAccessible::queryAccessibleInterface(form->StringGrid1)->tableInterface();
    // cellAt takes the row first, the reverse of CellEditor, so this is the same editor as
    // CellEditor(1, 2).
    QAccessibleInterface* cell = factors->cellAt(2, 1);
    ASSERT_NE(cell, nullptr);
    EXPECT_EQ(cell->role(), QAccessible::Cell);
    EXPECT_EQ(cell->object(), form->StringGrid1->CellEditor(1, 2));
    EXPECT_EQ(cell->text(QAccessible::Value), "-5");
    QAccessibleTableCellInterface* where = cell->tableCellInterface();
    ASSERT_NE(where, nullptr);
    EXPECT_EQ(where->rowIndex(), 2);
    EXPECT_EQ(where->columnIndex(), 1);
    EXPECT_EQ(where->table(), QAccessible::queryAccessibleInterface(form->StringGrid1));
    ASSERT_NE(cell->textInterface(), nullptr);
    EXPECT_EQ(cell->textInterface()->text(0, cell->textInterface()->characterCount()), "-5");
}

// The hint, the open-file field and the result cells must report read-only and not editable.
TEST_F(WindowTest, WhatCannotBeEditedSaysSoAndOnlyTheCurrentCellHasTheFocus) {
    const auto state = [](QObject* o) { return QAccessible::queryAccessibleInterface(o)->state(); };
    for (QWidget* w : {static_cast<QWidget*>(form->Edit1), static_cast<QWidget*>(form->Edit2),
                       static_cast<QWidget*>(form->StringGrid3->CellEditor(0, 0))}) {
        EXPECT_TRUE(state(w).readOnly) << w->objectName().toStdString();
        EXPECT_FALSE(state(w).editable) << w->objectName().toStdString();
    }
    GridCell* current = form->StringGrid1->CellEditor(2, 1);
    // Focusing one factor cell must make only that cell focused, not its grid and not another
    // cell.
    current->setFocus(Qt::OtherFocusReason);
    EXPECT_TRUE(state(current).editable);
    EXPECT_FALSE(state(current).readOnly);
    EXPECT_TRUE(state(current).focused);
    EXPECT_FALSE(state(form->StringGrid1).focused);
    EXPECT_FALSE(state(form->StringGrid1->CellEditor(0, 0)).focused);
}

// The accessibility events the window sends.
std::vector<std::pair<QObject*, QAccessible::Event>>* gEvents = nullptr;
// Appends each event's object and type while a test has set gEvents; when it is null, events are
// dropped.
void RecordEvent(QAccessibleEvent* event) {
    if (gEvents) gEvents->emplace_back(event->object(), event->type());
}

TEST_F(WindowTest, NewResultsAreAnnounced) {
    std::vector<std::pair<QObject*, QAccessible::Event>> events;
    gEvents = &events;
    // The previous sink is kept and put back before any expectation is checked, so an early ASSERT
    // return cannot leave the recorder installed for later tests.
    const AccessibilityEventSink qt = AccessibilityEvents();
    AccessibilityEvents() = RecordEvent;
    Click(form->Button7);
    // The demo load's own events are discarded; only those of the keyboard-triggered solve are
    // counted.
    events.clear();
    form->Button1->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(form->Button1, Qt::Key_Return);
    AccessibilityEvents() = qt;
    gEvents = nullptr;
    const auto sent = [&](QAccessible::Event type) {
        return std::count(events.begin(), events.end(),
                          std::make_pair(static_cast<QObject*>(form->StringGrid3), type));
    };
    // The results grid must send exactly one model-changed event for the whole solve, and its
    // Description must list every result in order.
    EXPECT_EQ(sent(QAccessible::TableModelChanged), 1);
    EXPECT_EQ(Spoken(form->StringGrid3, QAccessible::Description),
              "x1 = 6.0000, x2 = 6.5000, x3 = -9.5000");
    // A notification says them, shown anew, where the keyboard focus stays.
    auto* announcer = form->findChild<Announcer*>();
    ASSERT_NE(announcer, nullptr);
    QAccessibleInterface* notice = QAccessible::queryAccessibleInterface(announcer);
    EXPECT_EQ(notice->role(), QAccessible::Notification);
    EXPECT_EQ(notice->text(QAccessible::Name), "x1 = 6.0000, x2 = 6.5000, x3 = -9.5000");
    EXPECT_TRUE(announcer->isVisible());
    EXPECT_EQ(QApplication::focusWidget(), form->Button1);
    EXPECT_LE(announcer->width() * announcer->height(), 1) << "nothing a sighted user sees";
}

// Flat review reads a field's characters where they stand: every shown
// character has a place inside its field, the places grow with the offset,
// and the point in a place gives its offset back.
TEST_F(WindowTest, TextsHaveTheirCharactersWhereTheyAreShown) {
    Click(form->Button7);
    Click(form->Button1);
    // A constant with a decimal comma and a trailing blank, which must be served back exactly as
    // it was typed.
    form->StringGrid2->SetCell(0, 4, "12,5 ");
    struct GeometryCase {
        const char* name;
        QLineEdit* edit;
        QString text;
    };
    const GeometryCase cases[] = {
        {"Result", form->StringGrid3->CellEditor(0, 2), "-9.5000"},
        {"OpenFile", form->Edit2, "DEMO-DATEN!"},
        {"Coefficient", form->StringGrid1->CellEditor(1, 1), "-3"},
        {"MarkedConstant", form->StringGrid2->CellEditor(0, 4), "12,5 "},
    };
    // For each character the rectangle must be non-empty with its centre inside the field on
    // screen, the left edges must rise strictly, and offsetAtPoint on the centre must return the
    // same offset.
    for (const GeometryCase& c : cases) {
        SCOPED_TRACE(c.name);
        QAccessibleTextInterface* text =
            QAccessible::queryAccessibleInterface(c.edit)->textInterface();
        ASSERT_NE(text, nullptr);
        ASSERT_EQ(text->characterCount(), c.text.size());
        EXPECT_EQ(text->text(0, text->characterCount()), c.text);
        const QRect field(c.edit->mapToGlobal(QPoint(0, 0)), c.edit->size());
        int previousLeft = -1;
        for (int i = 0; i < c.text.size(); ++i) {
            const QRect r = text->characterRect(i);
            EXPECT_FALSE(r.isEmpty()) << i;
            EXPECT_TRUE(field.contains(r.center())) << i;
            EXPECT_GT(r.left(), previousLeft) << i;
            previousLeft = r.left();
            EXPECT_EQ(text->offsetAtPoint(r.center()), i) << i;
        }
        // A point 5 pixels past the field's bottom-right corner belongs to no character and yields
        // -1.
        EXPECT_EQ(text->offsetAtPoint(field.bottomRight() + QPoint(5, 5)), -1);
    }
    // A file's long text: the whole of it is served, the places are those
    // of what is shown.
    const QString longText = QString(40000, u'7');
    // A 40000-character text is served whole, its last ten characters included, although only part
    // of it is shown; the first character still has a place.
    form->StringGrid1->SetCell(0, 0, longText);
    QAccessibleTextInterface* text =
        QAccessible::queryAccessibleInterface(form->StringGrid1->CellEditor(0, 0))->textInterface();
    EXPECT_EQ(text->characterCount(), longText.size());
    EXPECT_EQ(text->text(39990, 40000), QString(10, u'7'));
    EXPECT_FALSE(text->characterRect(0).isEmpty());
    // A text as long as an editor takes: every place, far past the field's
    // edge too, gives its offset back.
    const int limit = StringGrid::kEditLimit;
    // At the editor's length limit, offsets at both ends and in the middle, including places far
    // past the field's visible edge, must map back from their rectangles' centres.
    form->StringGrid1->SetCell(1, 0, QString(limit, u'7'));
    text =
        QAccessible::queryAccessibleInterface(form->StringGrid1->CellEditor(1, 0))->textInterface();
    for (int i : {0, 1, limit / 2, limit - 2, limit - 1})
        EXPECT_EQ(text->offsetAtPoint(text->characterRect(i).center()), i) << i;
}

}  // namespace
}  // namespace vektoria
