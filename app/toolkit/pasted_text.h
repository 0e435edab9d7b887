// What the grids make of a typed or pasted text: only what an equation file
// can carry, numbers in German notation turned into the program's, and a
// block copied from a spreadsheet split into its cells.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace vektoria {

// A text with a tab or a line end is a block of cells, not one field.
[[nodiscard]] bool IsBlock(const QString& text);

// The cells of a pasted text, row by row: a block split at tabs and line
// ends (a final line end makes no row of its own), a single field as one
// cell.  Where any cell is a German number with a decimal comma, every
// cell is read the German way ("1.234,5" becomes "1234.5", "1.234" becomes
// "1234"); each cell then holds only what a file carries.
[[nodiscard]] QList<QStringList> PastedCells(const QString& text);

// One typed character or a few: the decimal comma types the point, and
// what a file cannot carry is dropped.
[[nodiscard]] QString TypedText(const QString& text);

// A piece of text without line ends, tabs, Ctrl-Z (it ends a file) and
// characters outside the 8-bit character set.
[[nodiscard]] QString FileSafe(const QString& text);

}  // namespace vektoria
