// The grid on its own, without the window: every cell it can address, what
// it shows of a cell, the check that marks a cell, the history of the
// user's edits and the keys that move between cells.
#include "app/toolkit/string_grid.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>
#include <QTest>
#include <QUndoStack>
#include <memory>

#include "app/toolkit/colours.h"
#include "app/toolkit/grid_accessible.h"
#include "tests/support/offscreen_tests.h"

namespace vektoria {
namespace {

class GridTest : public testing::Test {
  protected:
    void SetUp() override {
        window.resize(500, 200);
        grid = new StringGrid(3, 2, &window);
        grid->setGeometry(0, 0, 200, 60);
        grid->SetHistory(&history);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    QWidget window;
    StringGrid* grid = nullptr;
    QUndoStack history;
};

// A marked cell is ringed by a line darker than its tint on all four
// sides, also at scale factors where a cell covers part of a grid line.
TEST_F(GridTest, MarkedCellsRingShowsAtEveryScale) {
    // A blank is marked: no glyph stands in the way of the walk below.
    grid->SetCellCheck([](QByteArrayView text) {
        return text == " " ? QStringLiteral("Gelesen als 0") : QString();
    });
    grid->SetCell(1, 0, " ");
    const QRect cell = grid->CellEditor(1, 0)->geometry();
    for (const qreal scale : {1.0, 1.25, 1.5, 1.75, 2.0}) {
        SCOPED_TRACE(scale);
        QImage image((QSizeF(grid->size()) * scale).toSize(), QImage::Format_ARGB32);
        image.setDevicePixelRatio(scale);
        image.fill(Qt::magenta);
        grid->render(&image);
        const auto at = [&](QPointF logical) {
            return image.pixelColor((logical * scale).toPoint());
        };
        const QColor tint = at(cell.center());
        // From the middle of the cell outwards, past its edge: the first
        // pixel that is not the tint must be the ring.
        const struct {
            const char* side;
            QPointF step;
        } sides[] = {{"left", {-1, 0}}, {"right", {1, 0}}, {"top", {0, -1}}, {"bottom", {0, 1}}};
        for (const auto& side : sides) {
            const QPoint from = (QPointF(cell.center()) * scale).toPoint();
            QPoint p = from;
            while (image.rect().contains(p) && image.pixelColor(p) == tint)
                p += side.step.toPoint();
            ASSERT_TRUE(image.rect().contains(p)) << side.side;
            const QColor ring = image.pixelColor(p);
            EXPECT_LT(RelativeLuminance(ring), RelativeLuminance(tint)) << side.side;
            EXPECT_GE(Contrast(ring, tint), kMarkContrast)
                << side.side << " " << ring.name().toStdString();
        }
    }
}

// Every cell up to the capacity keeps its text, shown or not; beyond it
// nothing is written and nothing read.
TEST_F(GridTest, AddressesEveryCellUpToItsCapacity) {
    grid->SetCell(9, 9, "corner");
    grid->SetCell(2, 1, "shown");
    grid->SetCell(10, 0, "beyond");
    grid->SetCell(-1, 0, "before");
    EXPECT_EQ(grid->Cell(9, 9), "corner");
    EXPECT_EQ(grid->Cell(2, 1), "shown");
    EXPECT_EQ(grid->Cell(10, 0), "");
    EXPECT_EQ(grid->Cell(-1, 0), "");
    EXPECT_EQ(grid->CellEditor(9, 9), nullptr);
    EXPECT_EQ(grid->CellEditor(2, 1)->text(), "shown");
    EXPECT_EQ(grid->HeldExtent(), QSize(10, 10));
    grid->SetCell(9, 9, "");
    EXPECT_EQ(grid->HeldExtent(), QSize(3, 2));
}

// Texts are kept one byte a character where they can be, and given back
// exactly either way.
TEST_F(GridTest, KeepsTextsWholeInEitherForm) {
    const QString wide = QStringLiteral("5\u2212") + "6";
    grid->SetCell(0, 0, wide);
    EXPECT_EQ(grid->Cell(0, 0), wide);
    EXPECT_EQ(grid->CellLatin1(0, 0), QByteArray("5?6"));
    grid->SetCellLatin1(1, 0, QByteArray("\xE9t\xE9"));
    EXPECT_EQ(grid->Cell(1, 0), QStringLiteral("\u00E9t\u00E9"));
    EXPECT_EQ(grid->CellSize(1, 0), 3);
    const QByteArray longText(40000, '4');
    grid->SetCellLatin1(2, 0, longText);
    EXPECT_EQ(grid->CellLatin1(2, 0), longText);
    EXPECT_TRUE(grid->CellEditor(2, 0)->isReadOnly());
    EXPECT_TRUE(grid->CellEditor(2, 0)->ShownCut());
}

// The check sees each text in bytes and marks the cell with what it says.
TEST_F(GridTest, MarksWhatTheCheckSays) {
    QList<QByteArray> seen;
    grid->SetCellCheck([&seen](QByteArrayView text) {
        seen << text.toByteArray();
        return text == "bad" ? QStringLiteral("Gelesen als 0") : QString();
    });
    grid->SetCell(0, 1, "bad");
    EXPECT_TRUE(grid->CellEditor(0, 1)->Marked());
    EXPECT_EQ(grid->CellEditor(0, 1)->toolTip(), "Gelesen als 0");
    grid->SetCell(0, 1, "good");
    EXPECT_FALSE(grid->CellEditor(0, 1)->Marked());
    grid->SetCell(0, 1, "");
    EXPECT_EQ(seen.last(), "good") << "the empty text is never checked";
    grid->SetCell(5, 5, "bad");
    EXPECT_EQ(seen.last(), "good") << "hidden cells have no mark to show";
}

// Typing into one cell is one step until the cell is left; a program's
// write ends the history.
TEST_F(GridTest, HistoryStepsByCellAndEndsAtAProgramsWrite) {
    GridCell* first = grid->CellEditor(0, 0);
    first->setFocus(Qt::OtherFocusReason);
    QTest::keyClicks(first, "12");
    QTest::keyClick(first, Qt::Key_Tab);
    QTest::keyClicks(QApplication::focusWidget(), "3");
    EXPECT_EQ(history.count(), 2);
    history.undo();
    EXPECT_EQ(grid->Cell(1, 0), "");
    history.undo();
    EXPECT_EQ(grid->Cell(0, 0), "");
    history.redo();
    EXPECT_EQ(grid->Cell(0, 0), "12");
    grid->SetCell(2, 1, "program");
    EXPECT_EQ(history.count(), 0);
    EXPECT_EQ(grid->Cell(0, 0), "12");
}

// Tab runs row by row and wraps inside the grid; Return goes down, and
// stays in the bottom row with the text selected.
TEST_F(GridTest, KeysMoveBetweenCellsWithinTheGrid) {
    grid->CellEditor(2, 1)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), grid->CellEditor(0, 0));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ShiftModifier);
    EXPECT_EQ(QApplication::focusWidget(), grid->CellEditor(2, 1));
    grid->SetCell(1, 0, "7");
    grid->CellEditor(1, 0)->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid->CellEditor(1, 1));
    grid->SetCell(1, 1, "8");
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_EQ(QApplication::focusWidget(), grid->CellEditor(1, 1));
    EXPECT_EQ(grid->CellEditor(1, 1)->selectedText(), "8");
}

}  // namespace
}  // namespace vektoria

int main(int argc, char** argv) {
    return vektoria::test::RunTestsOffscreen(
        argc, argv, [](QApplication&) { vektoria::InstallGridAccessibility(); });
}
