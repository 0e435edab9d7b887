// SYLK, the format in which spreadsheets offer copied cells with their
// exact values: the cells a paste reads from it, and the column the
// results are copied as.
#pragma once

#include <QByteArray>
#include <QByteArrayView>
#include <QList>
#include <QString>
#include <QStringList>
#include <optional>
#include <vector>

#include "app/toolkit/paste_room.h"

namespace vektoria {

// The type under which spreadsheets (LibreOffice Calc among them) offer a
// copied block as SYLK, whose cells carry their exact values.
inline constexpr char kSylkType[] = "application/x-openoffice-sylk;windows_formatname=\"Sylk\"";

// A SYLK cell's value: a number as written there ("K1234" gives "1234"), or
// a text without its quotes.
struct SylkValue {
    QString text;
    bool number = false;
};
// A SYLK payload's cells within the room, row by row from its first cell
// (X1, Y1), nothing for a cell it does not name; the cells beyond the room
// are counted, not read.  Nothing at all when a record is malformed.
struct SylkBlock {
    QList<QList<std::optional<SylkValue>>> cells;
    int colsLeftOut = 0;
    int rowsLeftOut = 0;
};
[[nodiscard]] std::optional<SylkBlock> SylkCells(const QByteArray& payload, PasteRoom room);

// The fields of a record after its type ("C;" and the like), split at each
// ';', except a doubled one inside a quoted text value ("K\"a;;b\""), which
// stays in it.  An empty field stays in the list.
[[nodiscard]] std::vector<QByteArrayView> SylkFields(QByteArrayView record);

// A number as SYLK writes it, which is also the program's own notation.
[[nodiscard]] bool IsSylkNumber(const QString& text);

// A column of results (in the program's notation) for a spreadsheet, as
// SYLK (and as Gnumeric's XML, which has its own file): numbers, not texts, whatever its language,
// shown with four decimals; an empty text (a result not computed) is an
// empty cell, "+Inf", "-Inf" and "Nan" are texts.
[[nodiscard]] QByteArray SylkColumn(const QStringList& numbers);

}  // namespace vektoria
