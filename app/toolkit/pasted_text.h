// What the grids make of a typed or pasted text: only what an equation file
// can carry, numbers in German notation turned into the program's, and a
// block copied from a spreadsheet split into its cells.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

class QMimeData;

namespace vektoria {

// The type under which spreadsheets (LibreOffice Calc among them) offer a
// copied block as SYLK, whose cells carry their exact values.
inline constexpr char kSylkType[] = "application/x-openoffice-sylk;windows_formatname=\"Sylk\"";

// What a paste brings: the text, and the SYLK payload where one is offered.
struct Pasted {
    QString text;
    QByteArray sylk;
};
[[nodiscard]] Pasted PastedFrom(const QMimeData* data);

// The cells of a paste, row by row, and beside each what its mark says
// ("" for none).
struct PastedBlock {
    QList<QStringList> cells;
    QList<QStringList> notes;
};

// A SYLK payload's cells, row by row from its first cell (X1, Y1): a number
// as written there ("K1234" gives "1234"), a text value without its quotes,
// nothing for a cell it does not name.  Nothing at all when a record is
// malformed, a cell lies beyond `cols` × `rows`, or the payload is too
// large to be a block of this grid.
using SylkBlock = QList<QList<std::optional<QString>>>;
[[nodiscard]] std::optional<SylkBlock> SylkCells(const QByteArray& payload, int cols, int rows);

// A column of numbers (in the program's notation) as SYLK for a
// spreadsheet: numbers, not texts, whatever its language, shown with four
// decimals; CR LF line ends.
[[nodiscard]] QByteArray SylkColumn(const QStringList& numbers);

// The cells of a paste: the text's cells (ReadPastedText), each that the
// SYLK payload names taken from it instead; a valid payload makes a block.
[[nodiscard]] PastedBlock ReadPasted(const Pasted& pasted, int cols, int rows);
// Whether the paste replaces whole cells rather than going in at the caret.
[[nodiscard]] bool IsBlock(const Pasted& pasted, int cols, int rows);

// A text with a tab or a line end is a block of cells, not one field.
[[nodiscard]] bool IsBlock(const QString& text);

// The cells of a pasted text: a block split at tabs and line ends (a final
// line end makes no row of its own), a single field as one cell, each
// without the blanks around it.  Numbers with group separators are read
// without them, the way the block decides: a decimal comma or groups of
// points make it German ("1.234,5" becomes "1234.5", "1.234" becomes
// "1234"), a decimal point or groups of commas English ("1,234.50"
// becomes "1234.50", "1,234" becomes "1234"), apostrophes group Swiss
// numbers.  Where nothing decides, "1.234" and "1,234" are read as before
// and noted with the other reading.  Each cell holds only what a file
// carries.
[[nodiscard]] PastedBlock ReadPastedText(const QString& text);
[[nodiscard]] QList<QStringList> PastedCells(const QString& text);

// One typed character or a few: the decimal comma types the point, a
// minus of any kind the "-", and what a file cannot carry is dropped.
[[nodiscard]] QString TypedText(const QString& text);

// Every way of writing a minus (U+2212, U+2012, U+2013, U+FE63, U+FF0D)
// as the one a number reads, "-", as the decimal comma becomes a point.
[[nodiscard]] QString WithHyphenMinus(QString text);

// A piece of text with its minuses as "-", without line ends, tabs,
// Ctrl-Z (it ends a file) and characters outside the 8-bit character set.
[[nodiscard]] QString FileSafe(const QString& text);

}  // namespace vektoria
