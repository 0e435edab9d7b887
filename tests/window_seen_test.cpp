// What can be seen and reached: what a narrow grid shows of its cells, the
// edges and frames, the lines between marked cells, the selection, the
// focus on buttons and the check box, boxes that belong to the window and
// come back, and a window that never hides its controls.  Measured on the
// painted pixels under a light and a dark scheme.
#include <QCheckBox>
#include <QDialog>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <algorithm>
#include <vector>

#include "app/toolkit/colours.h"
#include "app/toolkit/controls.h"
#include "app/toolkit/dialogs.h"
#include "tests/window_fixture.h"

namespace vektoria {
namespace {

QColor PixelIn(const QImage& image, QPoint p) { return image.pixelColor(p); }

std::string Name(const QColor& c) { return c.name().toStdString(); }

// The window's own background just outside a control.
QColor Around(TForm1& form, QWidget* w, QPoint outside) {
    return form.grab().toImage().pixelColor(w->mapTo(&form, outside));
}

// The colours met on the way from `from` to `to` (device pixels, in a row
// or a column), each once per run.
std::vector<QColor> Crossing(const QImage& image, QPoint from, QPoint to) {
    std::vector<QColor> runs;
    const QPoint step((to.x() > from.x()) - (to.x() < from.x()),
                      (to.y() > from.y()) - (to.y() < from.y()));
    for (QPoint p = from;; p += step) {
        const QColor c = image.pixelColor(p);
        if (runs.empty() || runs.back() != c) runs.push_back(c);
        if (p == to) return runs;
    }
}

// Where point `p` of control `w` lies in `window`, the form's image in
// device pixels.
QPoint DevicePoint(const QImage& window, TForm1& form, QWidget* w, QPoint p) {
    return (QPointF(w->mapTo(&form, p)) * window.devicePixelRatio()).toPoint();
}

std::string Names(const std::vector<QColor>& colours) {
    std::string names;
    for (const QColor& c : colours) names += Name(c) + " ";
    return names;
}

// At any scale factor (CTest runs this again from 1.25 to 2), counted in
// device pixels: on the way from the window into a grid's corner cells,
// the frame's outermost pixel stands out from the window and its innermost
// from the cell; on the way from one cell to the next the line does; on
// the way out of the current cell, its focus frame does, with no pixel
// between frame and cell that stands out less.
TEST(Visibility, FramesLinesAndFocusStandOutInDevicePixels) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        ASSERT_TRUE(Activated(form));
        for (StringGrid* grid : {form.StringGrid1, form.StringGrid2, form.StringGrid3}) {
            SCOPED_TRACE(grid->objectName().toStdString());
            for (bool enabled : {true, false}) {
                // Only the results grid is ever disabled (until a solve).
                if (!enabled && grid != form.StringGrid3) continue;
                SCOPED_TRACE(enabled ? "enabled" : "disabled");
                grid->setEnabled(enabled);
                const QImage window = form.grab().toImage();
                const auto at = [&](QPoint p) { return DevicePoint(window, form, grid, p); };
                const QRect first = grid->CellEditor(0, 0)->geometry();
                const QRect last =
                    grid->CellEditor(grid->ColCount() - 1, grid->RowCount() - 1)->geometry();
                const struct {
                    const char* side;
                    QPoint outside, cell;
                } ways[] = {
                    {"left", {-1, first.center().y()}, first.center()},
                    {"top", {first.center().x(), -1}, first.center()},
                    {"right", {grid->width(), last.center().y()}, last.center()},
                    {"bottom", {last.center().x(), grid->height()}, last.center()},
                };
                for (const auto& way : ways) {
                    SCOPED_TRACE(way.side);
                    const std::vector<QColor> runs =
                        Crossing(window, at(way.outside), at(way.cell));
                    ASSERT_GE(runs.size(), 3u) << Names(runs);
                    EXPECT_GE(Contrast(runs[1], runs.front()), kMarkContrast) << Names(runs);
                    EXPECT_GE(Contrast(runs[runs.size() - 2], runs.back()), kMarkContrast)
                        << Names(runs);
                }
                // The line to the next cell, across and down.
                for (const QRect next :
                     {grid->CellEditor(0, 1)->geometry(),
                      grid->CellEditor(std::min(1, grid->ColCount() - 1), 0)->geometry()}) {
                    if (next == first) continue;
                    const std::vector<QColor> runs =
                        Crossing(window, at(first.center()), at(next.center()));
                    ASSERT_GE(runs.size(), 3u) << Names(runs);
                    double most = 0;
                    for (const QColor& c : runs) most = std::max(most, Contrast(c, runs.front()));
                    EXPECT_GE(most, kMarkContrast) << Names(runs);
                }
            }
            grid->setEnabled(true);
        }
        // Out of the current cell, left and up, into the line.
        GridCell* current = form.StringGrid1->CellEditor(1, 1);
        current->setFocus(Qt::OtherFocusReason);
        ASSERT_TRUE(current->hasFocus());
        const QImage window = form.grab().toImage();
        const QRect cell = current->geometry();
        const auto at = [&](QPoint p) { return DevicePoint(window, form, form.StringGrid1, p); };
        for (const QPoint beyond : {QPoint(cell.left() - 3, cell.center().y()),
                                    QPoint(cell.center().x(), cell.top() - 3)}) {
            const std::vector<QColor> runs = Crossing(window, at(cell.center()), at(beyond));
            ASSERT_GE(runs.size(), 2u) << Names(runs);
            EXPECT_GE(Contrast(runs[1], runs.front()), kMarkContrast) << Names(runs);
        }
    });
}

// A one-column grid cuts its column at its frame: a number that does not
// fit what is seen is cut with "…", and the focus frame is whole.
TEST_F(WindowTest, NarrowGridsDecideByWhatTheyShow) {
    for (StringGrid* grid : {form->StringGrid2, form->StringGrid3}) {
        SCOPED_TRACE(grid->objectName().toStdString());
        for (const char* text : {"1234567.89", "12345678.9"}) {
            SCOPED_TRACE(text);
            grid->SetCell(0, 0, text);
            GridCell* cell = grid->CellEditor(0, 0);
            const QRect seen = grid->contentsRect();
            EXPECT_LE(cell->geometry().right(), seen.right());
            EXPECT_LE(cell->geometry().bottom(), seen.bottom());
            ASSERT_TRUE(cell->ShownCut());
            const QString shown = cell->ShownText();
            EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
            EXPECT_TRUE(QString::fromLatin1(text).startsWith(shown.chopped(1)));
            // Painted: the last column of the grid is its frame, not a cell.
            const QImage painted = grid->grab().toImage();
            const QColor edge =
                PixelIn(painted, {grid->width() - 1, cell->geometry().center().y()});
            EXPECT_GE(Contrast(edge, grid->CellColour()), kMarkContrast) << Name(edge);
        }
        // A short number is shown whole.
        grid->SetCell(0, 1, "-9.5000");
        EXPECT_FALSE(grid->CellEditor(0, 1)->ShownCut());
    }
    // The focus frame's right side lies inside what the grid shows.
    GridCell* cell = form->StringGrid2->CellEditor(0, 2);
    cell->setFocus(Qt::OtherFocusReason);
    ASSERT_TRUE(cell->hasFocus());
    const QImage painted = cell->grab().toImage();
    const QColor right = PixelIn(painted, {cell->width() - 1, cell->height() / 2});
    const QColor inside = PixelIn(painted, {cell->width() / 2, cell->height() / 2});
    EXPECT_GE(Contrast(right, inside), kMarkContrast) << Name(right) << " on " << Name(inside);
}

// Every grid's frame on all four sides against the window around it and
// against the cells, the lines against the cells, lines between marked
// cells against their tint, and selected text against the selection.
TEST(Visibility, EdgesLinesAndSelectionStandOut) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        ASSERT_TRUE(Activated(form));
        for (StringGrid* grid : {form.StringGrid1, form.StringGrid2, form.StringGrid3}) {
            SCOPED_TRACE(grid->objectName().toStdString());
            for (bool enabled : {true, false}) {  // the results grid starts disabled
                SCOPED_TRACE(enabled ? "enabled" : "disabled");
                grid->setEnabled(enabled);
                const QImage painted = grid->grab().toImage();
                const QColor cell = grid->CellColour();
                const int w = grid->width(), h = grid->height();
                const struct Side {
                    const char* name;
                    QPoint edge;     // the outermost pixel of the frame
                    QPoint line;     // the frame's inner pixel, beside the cells
                    QPoint outside;  // the window just beyond the edge
                } sides[] = {{"top", {w / 2, 0}, {w / 2, 1}, {w / 2, -1}},
                             {"left", {0, h / 2}, {1, h / 2}, {-1, h / 2}},
                             {"bottom", {w / 2, h - 1}, {w / 2, h - 2}, {w / 2, h}},
                             {"right", {w - 1, h / 2}, {w - 2, h / 2}, {w, h / 2}}};
                for (const Side& side : sides) {
                    SCOPED_TRACE(side.name);
                    const QColor edge = PixelIn(painted, side.edge);
                    const QColor around = Around(form, grid, side.outside);
                    EXPECT_GE(Contrast(edge, around), kMarkContrast)
                        << Name(edge) << " on " << Name(around);
                    EXPECT_GE(Contrast(PixelIn(painted, side.line), cell), kMarkContrast)
                        << Name(PixelIn(painted, side.line)) << " beside " << Name(cell);
                }
            }
            grid->setEnabled(true);
        }
        // Two marked cells side by side and one below: the lines between
        // them stand out from the tint.
        StringGrid* grid = form.StringGrid1;
        for (const QPoint at : {QPoint(1, 1), QPoint(2, 1), QPoint(1, 2)})
            grid->SetCell(at.x(), at.y(), "1,5");
        ASSERT_TRUE(grid->CellEditor(1, 1)->Marked());
        const QImage painted = grid->grab().toImage();
        const QRect first = grid->CellEditor(1, 1)->geometry();
        const QColor across = PixelIn(painted, {first.right() + 1, first.center().y()});
        const QColor below = PixelIn(painted, {first.center().x(), first.bottom() + 1});
        for (const QColor& line : {across, below})
            EXPECT_GE(Contrast(line, MarkTint()), kMarkContrast) << Name(line);
        // A marked cell alone: its ring lies on the grid lines of all four
        // sides, one colour apart from the tint inside.
        grid->SetCell(4, 1, "2,5");
        ASSERT_TRUE(grid->CellEditor(4, 1)->Marked());
        const QImage ringed = grid->grab().toImage();
        const QRect alone = grid->CellEditor(4, 1)->geometry();
        const QColor tint = PixelIn(ringed, alone.center() + QPoint(alone.width() / 3, 0));
        const struct {
            const char* side;
            QPoint line;
            QPoint inside;
        } ring[] = {
            {"left", {alone.left() - 1, alone.center().y()}, {alone.left(), alone.center().y()}},
            {"right", {alone.right() + 1, alone.center().y()}, {alone.right(), alone.center().y()}},
            {"top", {alone.center().x(), alone.top() - 1}, {alone.center().x(), alone.top()}},
            {"bottom",
             {alone.center().x(), alone.bottom() + 1},
             {alone.center().x(), alone.bottom()}},
        };
        const QColor ringColour = PixelIn(ringed, ring[0].line);
        for (const auto& side : ring) {
            const QColor line = PixelIn(ringed, side.line);
            EXPECT_GE(Contrast(line, tint), kMarkContrast) << side.side << " " << Name(line);
            EXPECT_EQ(line, ringColour) << side.side;
            EXPECT_EQ(PixelIn(ringed, side.inside), tint)
                << side.side << ": the tint reaches the line";
        }
        // An unmarked cell's lines stay as they were.
        const QRect plain = grid->CellEditor(4, 4)->geometry();
        EXPECT_EQ(PixelIn(painted, {plain.right() + 1, plain.center().y()}), grid->LineColour());
        // Selected text: the selection painted in the colour that keeps the
        // text on it readable.
        GridCell* selected = form.StringGrid1->CellEditor(3, 3);
        form.StringGrid1->SetCell(3, 3, "88888");
        selected->setFocus(Qt::OtherFocusReason);
        selected->selectAll();
        const QPalette& pal = selected->palette();
        const QColor highlight = pal.color(QPalette::Active, QPalette::Highlight);
        EXPECT_GE(Contrast(highlight, pal.color(QPalette::Active, QPalette::HighlightedText)),
                  kTextContrast);
        const QImage shown = selected->grab().toImage();
        const QRect caret = selected->inputMethodQuery(Qt::ImCursorRectangle).toRect();
        EXPECT_EQ(PixelIn(shown, {caret.left() - 3, caret.top() + 1}), highlight);
    });
}

// The checks of what is seen run once more under desktops' own themes
// (see tests/CMakeLists.txt); the theme's palette is the one they begin
// with, so a theme that failed to load would leave them proving nothing.
TEST(Visibility, TheDesktopThemeIsInEffect) {
    const QString window = qEnvironmentVariable("VEKTORIA_THEME_WINDOW");
    if (window.isEmpty()) GTEST_SKIP() << "run without a desktop theme";
    EXPECT_EQ(QApplication::palette().color(QPalette::Window).name(), window);
}

// Buttons and the check box show the focus however it came to them: by a
// click, by the program, or back from a box.
TEST(Visibility, FocusShowsOnButtonsAndTheCheckBox) {
    UnderLightAndDarkSchemes([](TForm1& form) {
        ASSERT_TRUE(Activated(form));
        const std::vector<QWidget*> controls = {form.Button1, form.Button2, form.Button7,
                                                form.CheckBox1};
        for (QWidget* control : controls) {
            SCOPED_TRACE(control->objectName().toStdString());
            control->clearFocus();
            const QImage before = control->grab().toImage();
            control->setFocus(Qt::OtherFocusReason);
            ASSERT_TRUE(control->hasFocus());
            const QImage after = control->grab().toImage();
            // The mark: pixels that changed, each standing out from what was
            // there (the button's face) and from the window around.
            // (The buttons touch one another: the window's colour, not a pixel.)
            const QColor around = form.palette().color(form.backgroundRole());
            int marked = 0;
            for (int y = 0; y < after.height(); ++y)
                for (int x = 0; x < after.width(); ++x) {
                    const QColor now = after.pixelColor(x, y);
                    if (now == before.pixelColor(x, y)) continue;
                    ++marked;
                    const QColor was = before.pixelColor(x, y);
                    EXPECT_GE(Contrast(now, around), kMarkContrast) << x << "," << y;
                    EXPECT_GE(Contrast(now, was), kMarkContrast)
                        << x << "," << y << " on " << was.name().toStdString();
                    if (Contrast(now, around) < kMarkContrast || Contrast(now, was) < kMarkContrast)
                        return;
                }
            // A frame around the control, not a dot.
            EXPECT_GE(marked, control->width() + control->height());
        }
    });
}

// Each box belongs to the window: placed and kept above it, and a box that
// a window manager minimised takes the window with it and comes back with
// it.
TEST_F(WindowTest, BoxesBelongToTheWindowAndComeBack) {
    if (QGuiApplication::platformName().startsWith(QLatin1String("wayland")))
        GTEST_SKIP() << "a Wayland compositor does not tell a window that it is minimised";
    SetDialogs(nullptr);
    ASSERT_TRUE(Activated(*form));
    std::vector<QWidget*> parents;
    bool cameBack = false;
    const auto look = [&](QDialog& box) {
        parents.push_back(box.parentWidget());
        box.showMinimized();
        EXPECT_TRUE(QTest::qWaitFor([&] { return form->isMinimized(); }, 2000))
            << "the window goes with its box";
        form->showNormal();
        cameBack = QTest::qWaitFor([&] { return !box.isMinimized() && box.isVisible(); }, 2000);
        box.reject();
    };
    OnNextBox(look);
    Dialogs().ShowMessage(QStringLiteral("Keine Daten vorhanden!"));
    EXPECT_TRUE(cameBack);
    cameBack = false;
    OnNextBox(look);
    EXPECT_FALSE(Dialogs()
                     .PromptName(QStringLiteral("GLS-Datei speichern"),
                                 QStringLiteral("Bitte Dateinamen angeben:"),
                                 QStringLiteral("Gls.txt"))
                     .has_value());
    EXPECT_TRUE(cameBack);
    ASSERT_EQ(parents.size(), 2u);
    for (QWidget* parent : parents) EXPECT_EQ(parent, form.get());
    EXPECT_FALSE(form->isMinimized());
}

// A box can be closed but neither minimised nor maximised: a box minimised
// alone would leave its blocked window without a way back.  On Wayland the
// bars that Qt or the compositor draw offer minimise whatever the flags
// say, so there the box draws its own: its caption and a close button that
// closes it.
TEST_F(WindowTest, BoxesCanBeClosedButNotMinimisedOrMaximised) {
    SetDialogs(nullptr);
    ASSERT_TRUE(Activated(*form));
    const bool ownBar = QGuiApplication::platformName().startsWith(QLatin1String("wayland"));
    struct Seen {
        Qt::WindowFlags flags;
        QString caption;  // the own bar's, if it has one
        bool ownBar = false;
    };
    std::vector<Seen> seen;
    const auto look = [&](QDialog& box) {
        Seen s;
        s.flags = box.windowFlags();
        if (auto* bar = box.findChild<QWidget*>(QStringLiteral("OwnTitleBar"))) {
            s.ownBar = true;
            if (auto* label = bar->findChild<QLabel*>()) s.caption = label->text();
            // The bar stands above the box's contents, not over them.
            for (auto* button : box.findChildren<QAbstractButton*>()) {
                if (button->parentWidget() == bar) continue;
                EXPECT_GE(button->mapTo(&box, QPoint(0, 0)).y(), bar->geometry().bottom());
            }
        }
        seen.push_back(s);
        if (auto* close = box.findChild<QPushButton*>(QStringLiteral("OwnCloseButton")))
            close->click();
        else
            box.reject();
    };
    OnNextBox(look);
    Dialogs().ShowMessage(QStringLiteral("Keine Daten vorhanden!"));
    OnNextBox(look);
    EXPECT_FALSE(Dialogs()
                     .PromptName(QStringLiteral("GLS-Datei speichern"),
                                 QStringLiteral("Bitte Dateinamen angeben:"),
                                 QStringLiteral("Gls.txt"))
                     .has_value())
        << "the close button closes the box as Escape does";
    ASSERT_EQ(seen.size(), 2u);
    const QStringList captions{QApplication::applicationName(),
                               QStringLiteral("GLS-Datei speichern")};
    for (size_t i = 0; i < seen.size(); ++i) {
        SCOPED_TRACE(captions[static_cast<qsizetype>(i)].toStdString());
        EXPECT_FALSE(seen[i].flags & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(seen[i].flags & Qt::WindowMaximizeButtonHint);
        EXPECT_EQ(seen[i].ownBar, ownBar);
        if (ownBar) {
            EXPECT_TRUE(seen[i].flags & Qt::FramelessWindowHint);
            EXPECT_EQ(seen[i].caption, captions[static_cast<qsizetype>(i)]);
        } else {
            EXPECT_TRUE(seen[i].flags & Qt::WindowCloseButtonHint);
            EXPECT_TRUE(seen[i].flags & Qt::CustomizeWindowHint);
        }
    }
}

// The window is never smaller than its layout; larger, the layout stays.
TEST_F(WindowTest, TheLayoutIsNeverCut) {
    const QRect solve = form->Button1->geometry();
    const QRect results = form->StringGrid3->geometry();
    form->resize(450, 200);
    EXPECT_GE(form->width(), results.right() + 1);
    EXPECT_GE(form->height(), form->Button2->geometry().bottom() + 1);
    form->resize(1200, 800);
    EXPECT_EQ(form->Button1->geometry(), solve);
    EXPECT_EQ(form->StringGrid3->geometry(), results);
}

}  // namespace
}  // namespace vektoria
