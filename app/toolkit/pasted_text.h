// What the grids make of a typed or pasted text: only what an equation file
// can carry, numbers in German notation turned into the program's, and a
// block copied from a spreadsheet split into its cells.
#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>

#include "app/toolkit/paste_room.h"
#include "app/toolkit/sylk.h"

class QMimeData;

namespace vektoria {

// What a cell may take from typing or pasting, character by character:
// the window gives the rule of its files.
using CharacterFilter = bool (*)(char32_t ch);

// What a paste brings: the text, and the SYLK payload where one is offered.
struct Pasted {
    QString text;
    QByteArray sylk;
};
[[nodiscard]] Pasted PastedFrom(const QMimeData* data);
// Whether a clipboard offers anything a paste takes, told from its formats
// alone: the data is not fetched.
[[nodiscard]] bool OffersPaste(const QMimeData* data);

// The cells of a paste that land, row by row, and beside each what its
// mark says ("" for none); how many columns and rows beyond the room were
// left out; whether the paste replaces whole cells rather than going in
// at the caret.
struct PastedBlock {
    QList<QStringList> cells;
    QList<QStringList> notes;
    int colsLeftOut = 0;
    int rowsLeftOut = 0;
    bool block = false;
};

// "#DIV/0!", "#NV", "#N/A", "#WERT!", "Err:502", "Fehler:502" and the like:
// a spreadsheet's word for a value it could not compute.
[[nodiscard]] bool IsSpreadsheetError(const QString& field);

// The cells of a paste: the text's cells (ReadPastedText), each that the
// SYLK payload names taken from it instead, except where the text shows a
// spreadsheet's error; a valid payload makes a block.
[[nodiscard]] PastedBlock ReadPasted(const Pasted& pasted, PasteRoom room, CharacterFilter filter);

// A text with a tab or a line end is a block of cells, not one field.
[[nodiscard]] bool IsBlock(const QString& text);

// The cells of a pasted text: a block split at tabs and line ends (a final
// line end makes no row of its own), a single field as one cell, each
// without the blanks around it.  Numbers with group separators are read
// without them, the way the block decides: a decimal comma or groups of
// points make it German ("1.234,5" becomes "1234.5", "1.234" becomes
// "1234"), a decimal point or groups of commas English ("1,234.50"
// becomes "1234.50", "1,234" becomes "1234"), apostrophes group Swiss
// numbers.  Where nothing decides, "1.234" and "1,234" are read with a
// decimal point (1.234) and noted with the other reading.  Each cell holds only what the filter
// lets through.  Only what lands in the room is read; the rest of a block
// is counted by a scan.
[[nodiscard]] PastedBlock ReadPastedText(const QString& text, PasteRoom room,
                                         CharacterFilter filter);

// One typed character or a few: the decimal comma types the point, a
// minus of any kind the "-", and what the filter refuses is dropped.
[[nodiscard]] QString TypedText(const QString& text, CharacterFilter filter);

// Every way of writing a minus (U+2212, U+2012, U+2013, U+FE63, U+FF0D)
// as the one a number reads, "-", as the decimal comma becomes a point.
[[nodiscard]] QString WithHyphenMinus(QString text);

// A piece of text with its minuses as "-" and without what the filter
// refuses.
[[nodiscard]] QString Filtered(const QString& text, CharacterFilter filter);

}  // namespace vektoria
