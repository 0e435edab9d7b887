// A slip can be taken back: one history of the user's edits for the
// window, the focus always visible, and boxes placed and dressed as a
// desktop user expects.
#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QScreen>
#include <QWindow>
#include <memory>

#include "app/toolkit/colours.h"
#include "tests/file_fixture.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

void Keys(const QString& text) { QTest::keyClicks(QApplication::focusWidget(), text); }
void Key(Qt::Key key, Qt::KeyboardModifiers mods = {}) {
    QTest::keyClick(QApplication::focusWidget(), key, mods);
}

QAction* MenuEntry(QMenu& menu, const QString& text) {
    for (QAction* action : menu.actions())
        if (action->text().remove(u'&').section(u'\t', 0, 0) == text) return action;
    return nullptr;
}

// The ways to take back and bring back an edit.
struct UndoWay {
    const char* name;
    std::function<void(GridCell*)> undo;
    std::function<void(GridCell*)> redo;
};

void ByMenu(GridCell* cell, const char* entry) {
    const std::unique_ptr<QMenu> menu = cell->ContextMenu();
    QAction* action = MenuEntry(*menu, QString::fromUtf8(entry));
    ASSERT_NE(action, nullptr) << entry;
    ASSERT_TRUE(action->isEnabled()) << entry;
    action->trigger();
}

const UndoWay kUndoWays[] = {
    {"CtrlZCtrlY", [](GridCell* c) { QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier); },
     [](GridCell* c) { QTest::keyClick(c, Qt::Key_Y, Qt::ControlModifier); }},
    {"CtrlZCtrlShiftZ", [](GridCell* c) { QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier); },
     [](GridCell* c) { QTest::keyClick(c, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier); }},
    {"ContextMenu", [](GridCell* c) { ByMenu(c, "Rückgängig"); },
     [](GridCell* c) { ByMenu(c, "Wiederherstellen"); }},
};

class UndoWays : public WindowTest, public testing::WithParamInterface<UndoWay> {};

TEST_P(UndoWays, TakeBackAWholeBlockPasteInOneStep) {
    StringGrid* grid = form->StringGrid1;
    Click(form->Button7);  // 1 1 1 / 2 -3 -1 / 4 -5 -1
    GridCell* cell = grid->CellEditor(1, 1);
    cell->setFocus(Qt::OtherFocusReason);
    QGuiApplication::clipboard()->setText("7\t8\n9\t10\n");
    QTest::keyClick(cell, Qt::Key_V, Qt::ControlModifier);
    ASSERT_EQ(grid->Cell(2, 2), "10");
    GetParam().undo(cell);
    EXPECT_EQ(grid->Cell(1, 1), "-3");
    EXPECT_EQ(grid->Cell(2, 1), "-1");
    EXPECT_EQ(grid->Cell(1, 2), "-5");
    EXPECT_EQ(grid->Cell(2, 2), "-1");
    EXPECT_EQ(grid->CellEditor(2, 2)->text(), "-1");
    GetParam().redo(cell);
    EXPECT_EQ(grid->Cell(1, 1), "7");
    EXPECT_EQ(grid->Cell(2, 1), "8");
    EXPECT_EQ(grid->Cell(1, 2), "9");
    EXPECT_EQ(grid->Cell(2, 2), "10");
}

TEST_P(UndoWays, TakeBackTypingWhoseCharactersWereFiltered) {
    GridCell* cell = form->StringGrid2->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(cell, "77");
    QTest::sendKeyEvent(QTest::Click, cell, Qt::Key_unknown, QStringLiteral("\u20AC"),
                        Qt::NoModifier);
    QTest::keyClicks(cell, ",5");
    ASSERT_EQ(form->StringGrid2->Cell(0, 0), "77.5");
    GetParam().undo(cell);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "");
    GetParam().redo(cell);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "77.5");
}

INSTANTIATE_TEST_SUITE_P(Every, UndoWays, testing::ValuesIn(kUndoWays), test::CaseName{});

TEST_F(WindowTest, OneHistoryInTimeOrderAcrossCellsAndGrids) {
    Type(form->StringGrid1, 0, 0, "1");
    Key(Qt::Key_Tab);
    Keys("2");
    Type(form->StringGrid2, 0, 0, "3");
    Key(Qt::Key_Backspace);
    Keys("4");
    // Each cell's typing is one step; the latest first, whichever grid.
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->Cell(1, 0), "");
    EXPECT_EQ(QApplication::focusWidget(), form->StringGrid1->CellEditor(1, 0));
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "");
    Key(Qt::Key_Z, Qt::ControlModifier);  // nothing more to take back
    Key(Qt::Key_Y, Qt::ControlModifier);
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1");
    EXPECT_EQ(form->StringGrid1->Cell(1, 0), "2");
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "");
    // A new edit drops what could have been brought back.
    Type(form->StringGrid1, 5, 5, "9");
    Key(Qt::Key_Y, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid2->Cell(0, 0), "");
}

// Typing is one step per visit of a cell; a paste into the cell being
// typed in is a step of its own, also by the menu or a drop.
TEST_F(WindowTest, APasteOrAReturnToTheCellStartsANewStep) {
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    const std::function<void()> pastes[] = {
        [] { Key(Qt::Key_V, Qt::ControlModifier); },
        [] { Key(Qt::Key_Insert, Qt::ShiftModifier); },
        [cell] { ByMenu(cell, "Einfügen"); },
    };
    for (const auto& paste : pastes) {
        Click(form->Button2);
        QGuiApplication::clipboard()->setText("2");
        Type(form->StringGrid1, 0, 0, "1");
        paste();
        Keys("3");
        ASSERT_EQ(form->StringGrid1->Cell(0, 0), "123");
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form->StringGrid1->Cell(0, 0), "12") << "the typing after the paste";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form->StringGrid1->Cell(0, 0), "1") << "the paste alone";
        Key(Qt::Key_Z, Qt::ControlModifier);
        EXPECT_EQ(form->StringGrid1->Cell(0, 0), "");
    }
    // Leaving the cell and coming back: two steps.
    Click(form->Button2);
    Type(form->StringGrid1, 0, 0, "4");
    Key(Qt::Key_Right);
    Key(Qt::Key_Left);
    Key(Qt::Key_End);
    Keys("5");
    ASSERT_EQ(form->StringGrid1->Cell(0, 0), "45");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "4");
    Key(Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(form->StringGrid1->Cell(0, 0), "");
}

struct EndingCommand {
    const char* name;
    std::function<void(FileTest&)> run;
};

class CommandsEndTheHistory : public FileTest, public testing::WithParamInterface<EndingCommand> {};

// Matrix löschen, Demo, Laden and the staggered display are not undone:
// after them Ctrl+Z has nothing to take back.
TEST_P(CommandsEndTheHistory, NothingBeforeThemIsTakenBack) {
    Type(form->StringGrid1, 0, 0, "5");
    Type(form->StringGrid1, 1, 1, "5");
    GetParam().run(*this);
    QStringList before;
    for (int r = 0; r < 3; ++r) before << Row(r, 3);
    GridCell* cell = form->StringGrid1->CellEditor(0, 0);
    cell->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(cell, Qt::Key_Z, Qt::ControlModifier);
    QStringList after;
    for (int r = 0; r < 3; ++r) after << Row(r, 3);
    EXPECT_EQ(after, before);
    const std::unique_ptr<QMenu> menu = cell->ContextMenu();
    EXPECT_FALSE(MenuEntry(*menu, QStringLiteral("Rückgängig"))->isEnabled());
}

INSTANTIATE_TEST_SUITE_P(
    Each, CommandsEndTheHistory,
    testing::Values(EndingCommand{"Clear", [](FileTest& t) { FileTest::Click(t.form->Button2); }},
                    EndingCommand{"Demo", [](FileTest& t) { FileTest::Click(t.form->Button7); }},
                    EndingCommand{"Load",
                                  [](FileTest& t) {
                                      FileTest::Put("two.txt", "1 2=3\r\n4 5=6\r\n");
                                      t.Load("two.txt");
                                  }},
                    EndingCommand{"StaggeredDisplay",
                                  [](FileTest& t) {
                                      t.form->CheckBox1->setChecked(true);
                                      FileTest::Click(t.form->Button1);
                                  }}),
    test::CaseName{});

// ------------------------------------------------------ what is seen

// Lines, frames and the focus mark measured on what is painted, under a
// light and a dark scheme (WCAG 2.1, 1.4.11 and 2.4.7: 3:1).
TEST(Visibility, LinesFramesAndTheFocusMarkStandOut) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        ASSERT_TRUE(Activated(form));
        GridCell* current = form.StringGrid1->CellEditor(1, 1);
        current->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(current->hasFocus());
        const QImage window = form.grab().toImage();
        const auto at = [&window, &form](QWidget* w, QPoint p) {
            return window.pixelColor(w->mapTo(&form, p));
        };
        const QColor cell = at(form.StringGrid1->CellEditor(3, 3), {30, 12});
        // The line between cells (3, 3) and (4, 3).
        const QColor line = at(form.StringGrid1->CellEditor(3, 3), {64, 12});
        EXPECT_GE(Contrast(line, cell), kMarkContrast)
            << line.name().toStdString() << " on " << cell.name().toStdString();
        // The frame " Faktoren " against the window's background beside it.
        const QColor frame = at(form.GroupBox4, {0, 100});
        const QColor background = at(form.GroupBox4, {3, 100});
        EXPECT_GE(Contrast(frame, background), kMarkContrast)
            << frame.name().toStdString() << " on " << background.name().toStdString();
        // The current cell's frame, empty as it is, against the cell and the
        // lines around it; blinking has no part in it.
        const QColor focus = at(current, {0, 12});
        const QColor inside = at(current, {30, 12});
        EXPECT_GE(Contrast(focus, inside), kMarkContrast) << focus.name().toStdString();
        EXPECT_GE(Contrast(focus, line), kMarkContrast) << focus.name().toStdString();
        EXPECT_NE(focus, MarkTint());
        // A marked cell keeps its tint inside the focus frame.
        form.StringGrid1->SetCell(1, 1, "1,5");
        const QImage marked = current->grab().toImage();
        EXPECT_EQ(marked.pixelColor(30, 20), MarkTint());
        EXPECT_GE(Contrast(marked.pixelColor(0, 12), MarkTint()), kMarkContrast);
    });
}

// The boxes: centred on the screen, no minimise or maximise button, the
// window's font.
TEST_F(WindowTest, BoxesAreCentredPlainAndInTheWindowsFont) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "a Wayland client cannot place its windows; the compositor does";
    SetDialogs(nullptr);
    struct Seen {
        QRect frame;
        QRect screen;
        Qt::WindowFlags flags;
        QFont font;
    };
    std::vector<Seen> seen;
    const auto look = [&seen](QDialog& box) {
        QCoreApplication::processEvents();  // the box's own centring follows its showing
        seen.push_back({box.frameGeometry(), box.screen()->availableGeometry(), box.windowFlags(),
                        box.font()});
        box.reject();
    };
    OnNextBox(look);
    Dialogs().ShowMessage(QStringLiteral("Keine Daten vorhanden!"));
    OnNextBox(look);
    Dialogs().ShowFaultReport(QStringLiteral("Gleitkommaüberlauf."));
    OnNextBox(look);
    EXPECT_FALSE(Dialogs()
                     .PromptName(QStringLiteral("GLS-Datei einlesen"),
                                 QStringLiteral("Bitte Dateinamen angeben:"),
                                 QStringLiteral("Gls.txt"))
                     .has_value());
    ASSERT_EQ(seen.size(), 3u);
    for (const Seen& s : seen) {
        EXPECT_LE((s.frame.center() - s.screen.center()).manhattanLength(), 4)
            << s.frame.x() << "," << s.frame.y() << " " << s.frame.width() << "x"
            << s.frame.height();
        EXPECT_FALSE(s.flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(s.flags & Qt::WindowMaximizeButtonHint);
        EXPECT_TRUE(s.flags & Qt::WindowCloseButtonHint);
        EXPECT_EQ(s.font, form->font());
    }
}

}  // namespace
}  // namespace vektoria
