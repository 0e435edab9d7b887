// The whole window under random hands: the input bytes become a sequence
// of user actions on the real window (keys, clicks, drags, drops, menus,
// the buttons, Load and Save with every kind of answer), on Qt's offscreen
// platform.  After every action the window must keep its promises:
//   - no Qt warning;
//   - every shown cell shows its held text (or that text cut with "…");
//   - an input cell is marked exactly when its text is not read whole;
//   - the results change only through Solve, Clear, Demo and Load;
//   - no file changes but a new one made by a Save that succeeded;
//   - after "Löse >" the store is exactly the solve of the held texts'
//     numbers;
//   - undoing every step gives back the texts after the last command, and
//     redoing them gives back the texts before.
// A break aborts with the actions that led to it on stderr.
#include <dirent.h>
#include <fcntl.h>
#include <fuzzer/FuzzedDataProvider.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTest>
#include <QUndoStack>
#include <array>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/startup.h"
#include "app/toolkit/dialogs.h"
#include "app/toolkit/pasted_text.h"
#include "app/vekt1.h"
#include "app/vekt1_check.h"
#include "fparith/arith_fault.h"
#include "numtext/numtext.h"
#include "solver/solver.h"
#include "tests/support/offscreen.h"
#include "tests/support/quiet_view.h"
#include "tests/support/scripted_dialogs.h"

namespace {

using vektoria::EquationStore;
using vektoria::GridCell;
using vektoria::StringGrid;

// The actions of the current input, for the report of a break, and of
// the whole run.
std::vector<std::string> gActions;
// Counts the actions of the whole process: unlike gActions, which each input clears, it is never
// reset, and the handler installed at start-up prints it on exit.
unsigned long long gActionCount = 0;

// Prints the failed property, then every recorded action of the current input in the order it ran,
// then aborts so the fuzzer keeps the input as a crash.
[[noreturn]] void Break(const char* what) {
    std::fprintf(stderr, "property failed: %s\nactions:\n", what);
    for (const std::string& action : gActions) std::fprintf(stderr, "  %s\n", action.c_str());
    std::abort();
}
// The do/while(0) makes the macro a single statement, so it nests under an unbraced if/else as in
// CheckCells; #cond puts the condition's source text into the report.
#define WINDOW_CHECK(cond)         \
    do {                           \
        if (!(cond)) Break(#cond); \
    } while (0)

// Debug and info messages pass; every warning, critical or fatal message becomes a break carrying
// its text, which is how "no Qt warning" is checked after each action.
void OnQtMessage(QtMsgType type, const QMessageLogContext&, const QString& text) {
    if (type == QtDebugMsg || type == QtInfoMsg) return;
    const std::string message = "Qt: " + text.toStdString();
    Break(message.c_str());
}

using vektoria::QuietView;

// Texts for the clipboard and for drops: tables with LF, CRLF and CR line ends, numbers with comma
// and point grouping, a currency suffix, a row wider than the grid, empty cells, empty text, an
// exponent beyond the double range, padding, and non-ASCII bytes.
const char* const kClips[] = {
    "1\t2\t3\n4\t5\t6\n",
    "1\t2\r\n3\t4\r\n",
    "1\t2\r3\t4\r",
    "1,5\t-2,25\n1.234,5\t7\n",
    "1.234",
    "-1.234,50",
    "2,50 €",
    "12\t\t\t\t\t\t\t\t\t\t\t\t99\n",
    "a\tb\nc",
    "\t\n\t\n",
    "",
    "x",
    "1e400",
    " 1.5 ",
    "1\xC3\xA4\xE2\x82\xAC",
};

// SYLK payloads offered beside the plain text: complete ones, one without its end record, one with
// a column beyond the grid, and one that gives Y before X.
const char* const kSylk[] = {
    "ID;PCALCOOO32\r\nC;X1;Y1;K1234\r\nC;X2;K2.5\r\nC;X1;Y2;K\"a;;b\"\r\nE\r\n",
    "ID;P\r\nC;X3;Y3;K-1.5E-300\r\nE\r\n",
    "ID;P\r\nC;X1;Y1;K1,5\r\n",
    "ID;P\r\nC;X11;Y1;K1\r\n",
    "ID;P\r\nC;X10;Y10;K1e400\r\nC;Y1;X1;K\"\"\r\n",
};

// pick runs from 0 to size+2: below size it selects a table entry, size gives 40000 sevens, size+1
// a text with an inner NUL (the length 3 keeps it), and size+2 a random string of at most 24
// characters from the input.
QString ClipText(FuzzedDataProvider& in) {
    const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(kClips) + 2);
    if (pick < std::size(kClips)) return QString::fromUtf8(kClips[pick]);
    if (pick == std::size(kClips)) return QString(40000, u'7');                  // very long
    if (pick == std::size(kClips) + 1) return QString::fromLatin1("1\0002", 3);  // NUL
    return QString::fromStdString(in.ConsumeRandomLengthString(24));
}

// The characters typing may send; the array's last element is its terminating NUL, which Act
// excludes by picking at most size−2.
const char16_t kTyped[] = u"0123456789,.-+eE aZ\u00e4\u00f6\u00fc\u00df\u20ac\u4e2d\t";

// Editing and navigation keys, sent without modifiers to whichever widget has the focus.
const Qt::Key kKeys[] = {Qt::Key_Backspace, Qt::Key_Delete,  Qt::Key_Left,   Qt::Key_Right,
                         Qt::Key_Up,        Qt::Key_Down,    Qt::Key_Home,   Qt::Key_End,
                         Qt::Key_Tab,       Qt::Key_Backtab, Qt::Key_Return, Qt::Key_Enter,
                         Qt::Key_Escape};

// A key together with the modifiers held while it is clicked.
struct Chord {
    Qt::Key key;
    Qt::KeyboardModifiers mods;
};
// Key combinations with modifiers, among them the usual clipboard, undo and redo shortcuts and
// shift-selections; what each does is left to the window.
const Chord kChords[] = {
    {Qt::Key_A, Qt::ControlModifier},
    {Qt::Key_C, Qt::ControlModifier},
    {Qt::Key_X, Qt::ControlModifier},
    {Qt::Key_V, Qt::ControlModifier},
    {Qt::Key_Insert, Qt::ShiftModifier},
    {Qt::Key_Z, Qt::ControlModifier},
    {Qt::Key_Y, Qt::ControlModifier},
    {Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Tab, Qt::ControlModifier},
    {Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier},
    {Qt::Key_Left, Qt::ShiftModifier},
    {Qt::Key_End, Qt::ShiftModifier},
};

// The names a prompt may be answered with; the files are made afresh for
// every input.
const char* const kNames[] = {"existing.txt", "missing.txt",  "new.txt",    "adir",
                              "afifo",        "overflow.txt", "eleven.txt", "binary.txt",
                              "loop",         "nodir/x.txt",  "",           "\xC3\xBC.txt"};

// Truncates any earlier file of the name; a failed open or a short write breaks the run, because
// later checks compare against these contents.
void PutFile(const char* name, const std::string& bytes) {
    const int fd = ::open(name, O_WRONLY | O_CREAT | O_TRUNC, 0644);
    if (fd < 0) Break("cannot make a fixture file");
    if (::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size()))
        Break("cannot write a fixture file");
    ::close(fd);
}

// Empties the working folder (one level of folders deep is all it gets).
void RemoveAll(const char* folder) {
    // Recurses into folders and then removes them; lstat keeps the self-referring link "loop" from
    // being followed, so it is unlinked like a file.
    DIR* dir = ::opendir(folder);
    if (!dir) return;
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        const std::string path = std::string(folder) + "/" + name;
        struct stat info {};
        if (::lstat(path.c_str(), &info) == 0 && S_ISDIR(info.st_mode)) {
            RemoveAll(path.c_str());
            ::rmdir(path.c_str());
        } else {
            ::unlink(path.c_str());
        }
    }
    ::closedir(dir);
}

// Rebuilt for every input so that one input's Load and Save leave nothing for the next: a 3×3
// system, a file with an out-of-range token, eleven lines of eleven coefficients, a file of
// control and non-ASCII bytes, a folder, a FIFO and a link to itself; "missing.txt", "new.txt" and
// the "nodir" path stay absent.
void MakeFiles() {
    RemoveAll(".");
    PutFile("existing.txt", "1 1 1=3\r\n2 -3 -1=2\r\n4 -5 -1=1\r\n");
    PutFile("overflow.txt", "1 1e400=3\r\n");
    std::string eleven;
    for (int i = 0; i < 11; ++i) eleven += "1 2 3 4 5 6 7 8 9 10 11=12\n";
    PutFile("eleven.txt", eleven);
    PutFile("binary.txt", std::string("1\0 2=\x1A\r3\n\xFF", 11));
    ::mkdir("adir", 0755);
    ::mkfifo("afifo", 0644);
    ::symlink("loop", "loop");
}

// Every entry of the folder with its bytes ("<dir>" and the like for the
// others).
std::map<std::string, std::string> Folder() {
    // A snapshot taken before and after each action, so any change to the folder shows up.
    std::map<std::string, std::string> entries;
    DIR* dir = ::opendir(".");
    while (const dirent* e = ::readdir(dir)) {
        const std::string name = e->d_name;
        if (name == "." || name == "..") continue;
        struct stat info {};
        ::lstat(name.c_str(), &info);
        // Anything but a regular file is recorded only by name, so the FIFO is never opened;
        // opening it for reading would block with no writer.
        std::string bytes = "<other>";
        if (S_ISREG(info.st_mode)) {
            bytes.clear();
            const int fd = ::open(name.c_str(), O_RDONLY);
            char buffer[4096];
            ssize_t n;
            while ((n = ::read(fd, buffer, sizeof buffer)) > 0)
                bytes.append(buffer, static_cast<size_t>(n));
            ::close(fd);
        }
        // Keyed by name, so two snapshots are equal only when the same names hold the same bytes.
        entries[name] = bytes;
    }
    ::closedir(dir);
    return entries;
}

using Texts = std::vector<QString>;

// Row by row, every cell of StringGrid1 followed by that row's StringGrid2 cell; the fixed order
// lets two snapshots be compared cell for cell.
Texts InputTexts(const vektoria::TForm1& form) {
    Texts texts;
    for (int r = 0; r < StringGrid::kCapacity; ++r) {
        for (int c = 0; c < StringGrid::kCapacity; ++c)
            texts.push_back(form.StringGrid1->Cell(c, r));
        texts.push_back(form.StringGrid2->Cell(0, r));
    }
    return texts;
}

// Column 0 of the result grid, row by row.
QStringList ResultTexts(const vektoria::TForm1& form) {
    QStringList texts;
    for (int r = 0; r < StringGrid::kCapacity; ++r) texts << form.StringGrid3->Cell(0, r);
    return texts;
}

// The bytes the number reader is given for a cell; both the mark check and the expected solve read
// through here.
QByteArray Latin1(const StringGrid& grid, int c, int r) { return grid.CellLatin1(c, r); }

// Every shown cell shows what it holds; input cells are marked exactly
// when their text is not read whole.
void CheckCells(const vektoria::TForm1& form) {
    // StringGrid3 holds results, so it is checked for shown text but not for marks.
    for (StringGrid* grid : {form.StringGrid1, form.StringGrid2, form.StringGrid3}) {
        const bool input = grid != form.StringGrid3;
        for (int r = 0; r < grid->RowCount(); ++r) {
            for (int c = 0; c < grid->ColCount(); ++c) {
                const GridCell* cell = grid->CellEditor(c, r);
                const QString held = grid->Cell(c, r);
                // Up to kEditLimit the editor holds the text whole; beyond it, only a prefix of
                // it.
                if (held.size() <= StringGrid::kEditLimit)
                    WINDOW_CHECK(cell->text() == held);
                else
                    WINDOW_CHECK(held.startsWith(cell->text()));
                // A cell whose shown text differs from its editor text must show a prefix of the
                // held text followed by U+2026.
                const QString shown = cell->ShownText();
                if (shown != cell->text()) {
                    WINDOW_CHECK(shown.endsWith(QChar(0x2026)));
                    WINDOW_CHECK(held.startsWith(shown.chopped(1)));
                }
                if (input) {
                    // The reading's verdict, or else at most a paste's note of
                    // the other reading.
                    const QByteArray bytes = Latin1(*grid, c, r);
                    // Empty text has no verdict; otherwise CellMark gives the mark the bytes
                    // deserve, empty when they are read whole.
                    const QString verdict = bytes.isEmpty() ? QString() : vektoria::CellMark(bytes);
                    if (!verdict.isEmpty())
                        WINDOW_CHECK(cell->Mark() == verdict);
                    else
                        WINDOW_CHECK(!cell->Marked() || cell->Mark().contains(" gemeint: "));
                }
            }
        }
    }
}

// What "Löse >" must leave in the store: the numbers of the texts in the
// transfer area, the extents raised by the cells that hold text, solved.
std::optional<EquationStore> ExpectedSolve(const vektoria::TForm1& form) {
    // Starts from the live store, so cells outside the transfer area and the current extents carry
    // over; the loop only raises the extents.
    EquationStore expected = vektoria::Store;
    // Only this 7×7 corner of StringGrid1, and the first seven constants, are taken into the
    // store.
    constexpr int kTransfer = 7;
    for (int r = 0; r < kTransfer; ++r) {
        for (int c = 0; c < kTransfer; ++c) {
            const QByteArray bytes = Latin1(*form.StringGrid1, c, r);
            const auto reading = vektoria::ReadNumber(
                std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
            // An overflowing token makes the button's own reading fault, so no expectation is
            // formed and the check after the click is skipped.
            if (reading.overflow) return std::nullopt;  // the reading faults
            expected.Factors[r][c] = reading.value;
            // A cell raises the extents only when it holds text, whatever its value: a "0" counts,
            // an empty cell does not.
            if (!bytes.isEmpty()) {
                expected.LastRow = std::max(expected.LastRow, r);
                expected.LastCol = std::max(expected.LastCol, c);
            }
        }
        const QByteArray bytes = Latin1(*form.StringGrid2, 0, r);
        const auto reading = vektoria::ReadNumber(
            std::string_view(bytes.constData(), static_cast<size_t>(bytes.size())));
        if (reading.overflow) return std::nullopt;
        expected.Constants[r] = reading.value;
    }
    // A fault from the solve is caught and the copy is returned as the solve left it.
    QuietView view;
    try {
        vektoria::SolveSystem(expected, view);
    } catch (const vektoria::ArithFault&) {
    }
    return expected;
}

// Undoing every step gives back the texts after the last command, redoing
// them the texts before.
void CheckHistory(vektoria::TForm1& form, const Texts& baseline) {
    // setIndex(0) undoes every command and must give the baseline; setIndex(index) redoes them all
    // and must give the texts as they were; the stack is left at its old index so driving can go
    // on.
    QUndoStack& history = *form.History;
    const int index = history.index();
    const Texts before = InputTexts(form);
    history.setIndex(0);
    WINDOW_CHECK(InputTexts(form) == baseline);
    history.setIndex(index);
    WINDOW_CHECK(InputTexts(form) == before);
}

// Drives one action per Act call and then checks the window's promises; baseline is the input
// texts at the last moment the history was empty, and answer is what the next prompt will receive.
struct WindowDriver {
    vektoria::TForm1& form;
    vektoria::ScriptedDialogs& dialogs;
    Texts baseline;
    // Every prompt's answer, chosen by the input: nothing means "Abbrechen",
    // Escape or closing the prompt.
    std::optional<QString> answer;

    // Keys go to the focused widget, or to the form itself when nothing has the focus.
    QWidget* Focus() {
        QWidget* w = QApplication::focusWidget();
        return w ? w : &form;
    }

    // One input choice among the three grids; the third is the result grid.
    StringGrid* Grid(FuzzedDataProvider& in) {
        switch (in.ConsumeIntegralInRange(0, 2)) {
            case 0:
                return form.StringGrid1;
            case 1:
                return form.StringGrid2;
            default:
                return form.StringGrid3;
        }
    }
    GridCell* Cell(FuzzedDataProvider& in) {
        StringGrid* grid = Grid(in);
        // Ranges come from this grid's own current counts, so the cell always exists.
        const int col = in.ConsumeIntegralInRange(0, grid->ColCount() - 1);
        const int row = in.ConsumeIntegralInRange(0, grid->RowCount() - 1);
        return grid->CellEditor(col, row);
    }
    // A point inside w: each coordinate runs from 0 to the size less one.
    QPoint Spot(FuzzedDataProvider& in, const QWidget* w) {
        return {in.ConsumeIntegralInRange(0, w->width() - 1),
                in.ConsumeIntegralInRange(0, w->height() - 1)};
    }

    // Counted by the buttons themselves: a focused button also clicks on
    // Return, Enter and Space.
    int commands = 0;
    // Both counters are raised by the buttons' clicked connections and reset by Act, so after an
    // action they tell whether it ran a command and whether that was a Save.
    int saves = 0;

    // pick runs to size(kNames) inclusive; the extra value leaves answer empty, which the prompt
    // receives as a cancel through the onPrompt hook.
    void FileCommand(FuzzedDataProvider& in, bool save) {
        const size_t pick = in.ConsumeIntegralInRange<size_t>(0, std::size(kNames));
        answer.reset();
        if (pick < std::size(kNames)) answer = QString::fromUtf8(kNames[pick]);
        gActions.push_back(std::string(save ? "Speichern " : "Laden ") +
                           (answer ? "\"" + answer->toStdString() + "\"" : "(Abbrechen)"));
        if (save)
            form.Button3->click();
        else
            form.Button4->click();
    }

    // Messages and faults the dialogs were asked to show; a count unchanged across a Save means it
    // reported nothing.
    qsizetype Said() const { return dialogs.messages.size() + dialogs.faults.size(); }

    // Results, folder and message count are captured first, because the checks after the switch
    // compare against them.
    void Act(FuzzedDataProvider& in) {
        const QStringList resultsBefore = ResultTexts(form);
        const auto filesBefore = Folder();
        const qsizetype saidBefore = Said();
        commands = saves = 0;
        // Eighteen choices: typing takes two so it comes twice as often, and 17 falls to the
        // history check.
        switch (in.ConsumeIntegralInRange(0, 17)) {
            case 0:
            case 1: {  // typing
                // The upper bound size−2 leaves out the array's terminating NUL.
                const char16_t ch =
                    kTyped[in.ConsumeIntegralInRange<size_t>(0, std::size(kTyped) - 2)];
                gActions.push_back("type U+" + std::to_string(static_cast<int>(ch)));
                // ASCII goes through QTest::keyClick; other characters are sent as raw press and
                // release events carrying their text, with the upper-case code as key for Latin-1
                // and Qt::Key_unknown above it.
                if (ch < 0x80) {
                    QTest::keyClick(Focus(), static_cast<char>(ch));
                } else {  // as a German keyboard sends an umlaut, and an input method the rest
                    const int key = ch <= 0xFF ? QChar(ch).toUpper().unicode() : Qt::Key_unknown;
                    const QString text(QChar{ch});
                    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, text);
                    QApplication::sendEvent(Focus(), &press);
                    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, text);
                    QApplication::sendEvent(Focus(), &release);
                }
                break;
            }
            case 2: {
                const Qt::Key key =
                    kKeys[in.ConsumeIntegralInRange<size_t>(0, std::size(kKeys) - 1)];
                gActions.push_back("key " + std::to_string(key));
                QTest::keyClick(Focus(), key);
                break;
            }
            case 3: {  // the keypad
                // 0 to 9 are the digits, 10 the comma and 11 Enter, each sent with KeypadModifier.
                const int digit = in.ConsumeIntegralInRange(0, 11);
                const Qt::Key key = digit < 10    ? static_cast<Qt::Key>(Qt::Key_0 + digit)
                                    : digit == 10 ? Qt::Key_Comma
                                                  : Qt::Key_Enter;
                gActions.push_back("keypad " + std::to_string(key));
                QTest::keyClick(Focus(), key, Qt::KeypadModifier);
                break;
            }
            case 4: {
                const Chord chord =
                    kChords[in.ConsumeIntegralInRange<size_t>(0, std::size(kChords) - 1)];
                gActions.push_back("chord " + std::to_string(chord.key) + "+" +
                                   std::to_string(chord.mods.toInt()));
                QTest::keyClick(Focus(), chord.key, chord.mods);
                break;
            }
            case 5: {
                GridCell* cell = Cell(in);
                const QPoint at = Spot(in, cell);
                const bool twice = in.ConsumeBool();
                gActions.push_back(std::string(twice ? "double click " : "click ") +
                                   cell->parentWidget()->objectName().toStdString() + " " +
                                   std::to_string(cell->Col()) + "," + std::to_string(cell->Row()));
                if (twice)
                    QTest::mouseDClick(cell, Qt::LeftButton, {}, at);
                else
                    QTest::mouseClick(cell, Qt::LeftButton, {}, at);
                break;
            }
            case 6: {  // a drag inside a cell
                GridCell* cell = Cell(in);
                const QPoint from = Spot(in, cell), to = Spot(in, cell);
                gActions.push_back("drag in " + cell->parentWidget()->objectName().toStdString() +
                                   " " + std::to_string(cell->Col()) + "," +
                                   std::to_string(cell->Row()));
                QTest::mousePress(cell, Qt::LeftButton, {}, from);
                QTest::mouseMove(cell, to);
                QTest::mouseRelease(cell, Qt::LeftButton, {}, to);
                break;
            }
            case 7: {
                GridCell* cell = Cell(in);
                gActions.push_back("middle click");
                QTest::mouseClick(cell, Qt::MiddleButton, {}, Spot(in, cell));
                break;
            }
            case 8: {  // a drop from elsewhere
                GridCell* cell = Cell(in);
                // The drop event only borrows the data; sendEvent delivers it at once, so the
                // unique_ptr outlives its use.
                auto mime = std::make_unique<QMimeData>();
                mime->setText(ClipText(in));
                gActions.push_back("drop \"" + mime->text().left(40).toStdString() + "\"");
                const QPointF at(Spot(in, cell));
                QDropEvent drop(at, Qt::CopyAction, mime.get(), Qt::LeftButton, {});
                QApplication::sendEvent(cell, &drop);
                break;
            }
            case 9: {  // the cell's menu
                GridCell* cell = Cell(in);
                // The chosen item is always recorded but triggered only when enabled.
                const std::unique_ptr<QMenu> menu = cell->ContextMenu();
                const QList<QAction*> actions = menu->actions();
                QAction* action =
                    actions[in.ConsumeIntegralInRange<qsizetype>(0, actions.size() - 1)];
                gActions.push_back("menu \"" + action->text().toStdString() + "\"");
                if (action->isEnabled()) action->trigger();
                break;
            }
            case 10:
                gActions.push_back("check box");
                form.CheckBox1->click();
                break;
            case 11: {
                gActions.push_back("Löse >");
                // The expectation is formed from the held texts before the click, since the click
                // changes the store.
                const auto expected = ExpectedSolve(form);
                form.Button1->click();
                // memcmp compares the stores bit for bit, so a 0.0 where −0.0 was expected counts
                // as a break.
                if (expected)
                    WINDOW_CHECK(std::memcmp(&*expected, &vektoria::Store, sizeof(EquationStore)) ==
                                 0);
                break;
            }
            case 12:
                gActions.push_back("Demo");
                form.Button7->click();
                break;
            case 13:
                gActions.push_back("Matrix löschen");
                form.Button2->click();
                break;
            case 14:
                gActions.push_back("Ergebnisse kopieren");
                form.CopyResultsAction->trigger();
                break;
            case 15:
                FileCommand(in, in.ConsumeBool());
                break;
            case 16: {
                const QString text = ClipText(in);
                // Beside the text, now and then a spreadsheet's SYLK.
                const size_t sylk = in.ConsumeIntegralInRange<size_t>(0, std::size(kSylk) * 2);
                gActions.push_back("clipboard \"" + text.left(40).toStdString() + "\"" +
                                   (sylk < std::size(kSylk) ? " with SYLK" : ""));
                // A fresh QMimeData for each call, since the clipboard takes ownership of what it
                // is given and one object cannot go to both the clipboard and the selection.
                const auto offer = [&] {
                    auto* data = new QMimeData;
                    data->setText(text);
                    if (sylk < std::size(kSylk))
                        data->setData(QString::fromLatin1(vektoria::kSylkType),
                                      QByteArray(kSylk[sylk]));
                    return data;
                };
                QGuiApplication::clipboard()->setMimeData(offer());
                // The selection exists only on some platforms; when it does, a middle click can
                // read from it.
                if (QGuiApplication::clipboard()->supportsSelection())
                    QGuiApplication::clipboard()->setMimeData(offer(), QClipboard::Selection);
                break;
            }
            // Choice 17.
            default:
                gActions.push_back("undo all, redo all");
                CheckHistory(form, baseline);
                break;
        }
        CheckCells(form);
        // When no button command ran, the result texts must not have changed.
        if (commands == 0) WINDOW_CHECK(ResultTexts(form) == resultsBefore);
        // A Save that said nothing made exactly its file, and nothing else.
        auto filesAfter = Folder();
        // A Save that had an answer and reported nothing must have made exactly that file, new; it
        // is dropped from the snapshot so everything else must match.
        if (saves > 0 && Said() == saidBefore && answer) {
            const std::string name = answer->toStdString();
            WINDOW_CHECK(filesAfter.count(name) == 1 && filesBefore.count(name) == 0);
            filesAfter.erase(name);
        }
        WINDOW_CHECK(filesAfter == filesBefore);
        // Whenever the history is empty, the present texts become what undoing everything must
        // give back.
        if (form.History->count() == 0) baseline = InputTexts(form);
    }
};

// Made once per process in LLVMFuzzerInitialize and kept for every input.
QApplication* gApp = nullptr;

}  // namespace

// Font set-up keeps caches for the life of the process.
extern "C" const char* __lsan_default_suppressions() { return "leak:libfontconfig.so\n"; }

// The offscreen preference is set before the QApplication exists, because the platform is chosen
// when it is constructed.
extern "C" int LLVMFuzzerInitialize(int* argc, char*** argv) {
    vektoria::test::PreferOffscreen();
    // A folder of its own for the files the actions load and save.
    char folder[] = "/tmp/fuzz_window.XXXXXX";
    // mkdtemp fills in the XXXXXX; the chdir makes every relative name in the fixtures and kNames
    // land in that folder.
    if (!::mkdtemp(folder) || ::chdir(folder) != 0) Break("no working folder");
    gApp = new QApplication(*argc, *argv);
    vektoria::SetUpApplication(*gApp);
    // From here on any Qt warning breaks the run.
    qInstallMessageHandler(OnQtMessage);
    std::atexit([] { std::fprintf(stderr, "stat::window_actions: %llu\n", gActionCount); });
    return 0;
}

// Each input starts from the same files, an empty clipboard, fresh dialogs, an empty store and a
// new window.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    FuzzedDataProvider in(data, size);
    gActions.clear();
    MakeFiles();
    QGuiApplication::clipboard()->clear();
    vektoria::ScriptedDialogs dialogs;
    vektoria::SetDialogs(&dialogs);
    vektoria::Store = EquationStore{};
    {
        auto form = std::make_unique<vektoria::TForm1>();
        const vektoria::FormInUse inUse(*form);
        form->show();
        form->activateWindow();
        // Lets showing and activation settle before the baseline is taken and the first action
        // runs.
        QApplication::processEvents();
        WindowDriver driver{*form, dialogs, InputTexts(*form), std::nullopt};
        // Every prompt a command raises is given the same answer, the one FileCommand chose for
        // that command.
        dialogs.onPrompt = [&driver] { driver.dialogs.answers = {driver.answer}; };
        for (QPushButton* button :
             {form->Button1, form->Button2, form->Button3, form->Button4, form->Button7})
            QObject::connect(button, &QPushButton::clicked, [&driver, &form, button] {
                ++driver.commands;
                if (button == form->Button3) ++driver.saves;
            });
        // VEKTORIA_FUZZ_TRACE=1 prints each action and the texts it leaves.
        static const bool trace = qEnvironmentVariableIsSet("VEKTORIA_FUZZ_TRACE");
        // One action per turn until the input is used up.
        while (in.remaining_bytes() > 0) {
            driver.Act(in);
            ++gActionCount;
            if (trace) {
                QStringList held;
                for (const QString& text : InputTexts(*form))
                    if (!text.isEmpty()) held << text.left(12);
                std::fprintf(stderr, "%-40s | %s | %s\n", gActions.back().c_str(),
                             held.join(u' ').toLocal8Bit().constData(),
                             ResultTexts(*form).join(u' ').trimmed().toLocal8Bit().constData());
            }
        }
        // A last history check on the state the final action left.
        CheckHistory(*form, driver.baseline);
    }
    // Cleared after the window's block has ended and before the dialogs object goes out of scope.
    vektoria::SetDialogs(nullptr);
    return 0;
}
