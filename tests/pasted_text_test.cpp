// What a paste makes of a clipboard, without a window: SYLK records, the
// fields of a text block that land, what is left out, spreadsheet errors,
// minuses, and the columns the results are copied as.
#include "app/toolkit/pasted_text.h"

#include <gtest/gtest.h>

#include <QString>
#include <ostream>
#include <string>

#include "app/toolkit/gnumeric_column.h"
#include "app/toolkit/sylk.h"
#include "eqfile/file_characters.h"

inline void PrintTo(const QString& text, std::ostream* os) {
    *os << '"' << text.toStdString() << '"';
}

namespace vektoria {
namespace {

std::optional<QString> At(const SylkBlock& block, int col, int row) {
    if (row >= block.cells.size() || col >= block.cells[row].size()) return std::nullopt;
    const auto& value = block.cells[row][col];
    return value ? std::optional<QString>(value->text) : std::nullopt;
}

struct FieldsCase {
    const char* name;
    const char* record;  // after its type
    std::vector<const char*> fields;
};

class SylkFieldsSplit : public testing::TestWithParam<FieldsCase> {};

TEST_P(SylkFieldsSplit, AtEverySemicolonButADoubledOneInAText) {
    const FieldsCase& c = GetParam();
    std::vector<QByteArray> got;
    for (QByteArrayView field : SylkFields(c.record)) got.push_back(field.toByteArray());
    std::vector<QByteArray> expected(c.fields.begin(), c.fields.end());
    EXPECT_EQ(got, expected);
}

INSTANTIATE_TEST_SUITE_P(
    Records, SylkFieldsSplit,
    testing::Values(
        FieldsCase{"Empty", "", {""}}, FieldsCase{"PlaceAndNumber", "X1;Y2;K3", {"X1", "Y2", "K3"}},
        FieldsCase{"TextWithDoubledSemicolons", "X1;K\"a;;b;;c\";Y1", {"X1", "K\"a;;b;;c\"", "Y1"}},
        // Only a quoted value keeps a doubled ';': elsewhere it
        // makes an empty field, which the reader refuses.
        FieldsCase{"DoubledOutsideAText", "X1;;K1", {"X1", "", "K1"}},
        FieldsCase{"NumberValueEndsAtSemicolon", "K1;;X2", {"K1", "", "X2"}},
        FieldsCase{"TrailingSemicolon", "X1;", {"X1", ""}},
        FieldsCase{"QuoteLaterInAField", "EK\"a;;b\"", {"EK\"a", "", "b\""}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SylkCells, ReadsPlacesValuesAndTexts) {
    const std::optional<SylkBlock> block =
        SylkCells("ID;P\r\nC;Y2;X3;K5\r\nC;X1;K\"t;;u\"\"v\"\r\nE", {});
    ASSERT_TRUE(block.has_value());
    ASSERT_EQ(block->cells.size(), 2);
    EXPECT_TRUE(block->cells[0].isEmpty());
    EXPECT_EQ(At(*block, 0, 1), std::optional<QString>("t;u\"v")) << "the last Y stands";
    EXPECT_FALSE(block->cells[1][0]->number);
    EXPECT_EQ(At(*block, 2, 1), std::optional<QString>("5"));
    EXPECT_TRUE(block->cells[1][2]->number);
    EXPECT_EQ(block->colsLeftOut, 0);
    EXPECT_EQ(block->rowsLeftOut, 0);
}

// Numbers in the program's notation, with and without exponents and signs.
TEST(SylkCells, TakesEveryWayANumberIsWritten) {
    for (const char* number :
         {"1", "-1", "+2.5", ".5", "5.", "1E+20", "1e20", "1E-05", "-3.25E7"}) {
        const QByteArray payload = QByteArray("ID;P\nC;X1;Y1;K") + number + "\n";
        const std::optional<SylkBlock> block = SylkCells(payload, {});
        ASSERT_TRUE(block.has_value()) << number;
        EXPECT_EQ(At(*block, 0, 0), std::optional<QString>(number));
    }
}

TEST(SylkCells, RefusesMalformedRecords) {
    for (const char* bad : {"", "C;X1;Y1;K1\r\n", "ID;P\r\nC;X0;Y1;K1\r\n",
                            "ID;P\r\nC;X1;Y1;K1.2.3\r\n", "ID;P\r\nC;Xa;Y1;K1\r\n",
                            "ID;P\r\nC;;K1\r\n", "ID;P\r\nE\r\n", "ID;P\r\nC;X1;Y1;KE5\r\n"})
        EXPECT_FALSE(SylkCells(bad, {}).has_value()) << bad;
}

struct RoomCase {
    const char* name;
    QByteArray payload;
    PasteRoom room;
    int lastCol;  // the last cell read, counted from 1
    int lastRow;
    int colsLeftOut;
    int rowsLeftOut;
};

void PrintTo(const RoomCase& c, std::ostream* os) { *os << c.name; }

class SylkRoom : public testing::TestWithParam<RoomCase> {};

// Cells in the room keep their values, whatever lies beyond it; what lies
// beyond is counted.  The room's last column and row are inside.
TEST_P(SylkRoom, ReadsWhatLandsAndCountsTheRest) {
    const RoomCase& c = GetParam();
    const std::optional<SylkBlock> block = SylkCells(c.payload, c.room);
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->cells.size(), c.lastRow);
    for (const auto& row : block->cells) EXPECT_LE(row.size(), c.room.cols);
    EXPECT_TRUE(At(*block, c.lastCol - 1, c.lastRow - 1).has_value());
    EXPECT_EQ(block->colsLeftOut, c.colsLeftOut);
    EXPECT_EQ(block->rowsLeftOut, c.rowsLeftOut);
}

QByteArray Grid(int cols, int rows) {
    QByteArray payload = "ID;P\r\n";
    for (int y = 1; y <= rows; ++y)
        for (int x = 1; x <= cols; ++x)
            payload += "C;X" + QByteArray::number(x) + ";Y" + QByteArray::number(y) + ";K" +
                       QByteArray::number(10 * y + x) + "\r\n";
    return payload + "E\r\n";
}

INSTANTIATE_TEST_SUITE_P(
    Cases, SylkRoom,
    testing::Values(RoomCase{"FillsTheRoomExactly", Grid(6, 6), {6, 6}, 6, 6, 0, 0},
                    RoomCase{"ElevenColumns", Grid(11, 4), {6, 6}, 6, 4, 5, 0},
                    RoomCase{"TallerThanTheRoom", Grid(2, 9), {6, 6}, 2, 6, 0, 3},
                    RoomCase{"FromTheLastCell", Grid(3, 3), {1, 1}, 1, 1, 2, 2},
                    RoomCase{"BeyondTen", Grid(12, 12), {10, 10}, 10, 10, 2, 2}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole spreadsheet column is scanned, not read cell by cell.
TEST(SylkCells, AHugeColumnGivesItsFirstCells) {
    const std::optional<SylkBlock> block = SylkCells(Grid(1, 100000), {6, 6});
    ASSERT_TRUE(block.has_value());
    EXPECT_EQ(block->cells.size(), 6);
    EXPECT_EQ(At(*block, 0, 5), std::optional<QString>("61"));
    EXPECT_EQ(block->rowsLeftOut, 100000 - 6);
}

struct TextRoomCase {
    const char* name;
    QString text;
    PasteRoom room;
    QList<QStringList> cells;
    int colsLeftOut;
    int rowsLeftOut;
};

void PrintTo(const TextRoomCase& c, std::ostream* os) { *os << c.name; }

class TextRoom : public testing::TestWithParam<TextRoomCase> {};

TEST_P(TextRoom, ReadsWhatLandsAndCountsTheRest) {
    const TextRoomCase& c = GetParam();
    const PastedBlock block = ReadPastedText(c.text, c.room, CellMayHold);
    EXPECT_EQ(block.cells, c.cells);
    EXPECT_EQ(block.colsLeftOut, c.colsLeftOut);
    EXPECT_EQ(block.rowsLeftOut, c.rowsLeftOut);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, TextRoom,
    testing::Values(
        TextRoomCase{"Fits", "1\t2\r\n3\t4\r\n", {2, 2}, {{"1", "2"}, {"3", "4"}}, 0, 0},
        TextRoomCase{
            "WiderAndTaller", "1\t2\t3\n4\t5\t6\n7\t8\t9", {2, 2}, {{"1", "2"}, {"4", "5"}}, 1, 1},
        TextRoomCase{"LoneCarriageReturns", "1\r2\r3\r", {1, 2}, {{"1"}, {"2"}}, 0, 1},
        TextRoomCase{"FinalLineEndMakesNoRow", "1\n2\n", {1, 1}, {{"1"}}, 0, 1},
        TextRoomCase{"EmptyLinesAreRows", "1\n\n\n2", {1, 2}, {{"1"}, {""}}, 0, 2},
        // What a row beyond the room holds does not count its columns.
        TextRoomCase{"OnlyLandingRowsCountColumns", "1\n2\t3\t4", {1, 1}, {{"1"}}, 0, 1}),
    [](const auto& info) { return std::string(info.param.name); });

// A whole column of a spreadsheet gives the same cells as its first rows.
TEST(ReadPastedText, AHugeBlockGivesTheCellsOfItsFirstRows) {
    QString huge;
    for (int r = 0; r < 1048576; ++r) huge += QString::number(r % 997) + QStringLiteral(",5\t7\n");
    QString first;
    for (int r = 0; r < 6; ++r) first += QString::number(r % 997) + QStringLiteral(",5\t7\n");
    const PastedBlock all = ReadPastedText(huge, {1, 6}, CellMayHold);
    const PastedBlock few = ReadPastedText(first, {1, 6}, CellMayHold);
    EXPECT_EQ(all.cells, few.cells);
    EXPECT_EQ(all.notes, few.notes);
    EXPECT_EQ(all.colsLeftOut, 1);
    EXPECT_EQ(all.rowsLeftOut, 1048576 - 6);
}

// Decided fields, and "1.234" and "1,234" that nothing in a block decides,
// with one to five digits after the separator.
TEST(ReadPastedText, TellsTheConventionsApartFromTheFieldsThatLand) {
    struct Case {
        QString text;
        QString cell;
        QString note;
    };
    const QString either = QStringLiteral("Gelesen als %1 – als Tausendertrennung gemeint: %2");
    const Case cases[] = {
        {"0,1", "0.1", ""},
        {"0,12", "0.12", ""},
        {"0,123", "0.123", either.arg("0.123", "0123")},
        {"0,1234", "0.1234", ""},
        {"0,12345", "0.12345", ""},
        {"1.5", "1.5", ""},
        {"1.234", "1.234", either.arg("1.234", "1234")},
        {"1.2345", "1.2345", ""},
        {"1,234\t0,5", "1.234", ""},      // the decimal comma of the block decides
        {"0,12345\t1.5", "0.12345", ""},  // decides German, beside a field that decides English
        {"1.234.567", "1234567", ""},
        {"1,234,567", "1234567", ""},
    };
    for (const Case& c : cases) {
        const PastedBlock block = ReadPastedText(c.text, {}, CellMayHold);
        EXPECT_EQ(block.cells.front().front(), c.cell) << c.text.toStdString();
        EXPECT_EQ(block.notes.front().front(), c.note) << c.text.toStdString();
    }
}

TEST(ReadPastedText, SplitsBlocksAndConvertsGermanNumbersOnly) {
    const auto cells = [](const QString& text) {
        return ReadPastedText(text, {}, CellMayHold).cells;
    };
    EXPECT_EQ(cells("1\t2\r\n3\t4\r\n"), (QList<QStringList>{{"1", "2"}, {"3", "4"}}));
    EXPECT_EQ(cells("\n"), (QList<QStringList>{{""}}));
    EXPECT_EQ(cells("1,5\tabc\t1.2.3"), (QList<QStringList>{{"1.5", "abc", "1.2.3"}}));
    EXPECT_EQ(cells("12.34,5"), (QList<QStringList>{{"12.34,5"}}));  // not groups of three
    // Only the digits 0 to 9 make a German number; others are dropped.
    EXPECT_EQ(cells("\u0661,5"), (QList<QStringList>{{",5"}}));
    EXPECT_EQ(cells("2\u20AC\t3"), (QList<QStringList>{{"2", "3"}}));
    EXPECT_EQ(TypedText(",", CellMayHold), ".");
    EXPECT_EQ(TypedText("\u20AC", CellMayHold), "");
}

TEST(ReadPastedText, EveryMinusIsAMinusAndNoNulReachesACell) {
    for (char16_t minus : {u'\u2212', u'\u2012', u'\u2013', u'\uFE63', u'\uFF0D'}) {
        const QString m(QChar{minus});
        EXPECT_EQ(ReadPastedText(m + "1.234,5\t2", {}, CellMayHold).cells.front().front(),
                  "-1234.5");
        EXPECT_EQ(ReadPastedText("1,23E" + m + "05", {}, CellMayHold).cells.front().front(),
                  "1.23E-05");
        EXPECT_EQ(TypedText(m, CellMayHold), "-");
    }
    EXPECT_EQ(ReadPastedText(QStringLiteral("1") + QChar(0) + " 2", {}, CellMayHold)
                  .cells.front()
                  .front(),
              "1 2");
    EXPECT_EQ(Filtered(QStringLiteral("1") + QChar(0) + "2", CellMayHold), "12");
}

TEST(SpreadsheetErrors, AreToldFromNumbersAndWords) {
    for (const char* error : {"#DIV/0!", "#NV", "#N/A", "#WERT!", "#VALUE!", "#BEZUG!", "#REF!",
                              "#NAME?", "#ZAHL!", "#NUM!", "#NULL!", "Err:502", "Fehler:502"})
        EXPECT_TRUE(IsSpreadsheetError(error)) << error;
    for (const char* other : {"0", "#", "#5", "Fehler", "Err:", "abc", "-1", ""})
        EXPECT_FALSE(IsSpreadsheetError(other)) << other;
}

// Calc writes 0 into SYLK for a cell that shows an error: the error's text
// is taken, so that the cell is marked as what it reads.
TEST(ReadPasted, AnErrorBesideASylkNumberStaysText) {
    const Pasted pasted{"1,5\t#DIV/0!\tFehler:502\n",
                        "ID;P\r\nC;X1;Y1;K1.5\r\nC;X2;Y1;K0\r\nC;X3;Y1;K0\r\nE\r\n"};
    const PastedBlock block = ReadPasted(pasted, {}, CellMayHold);
    EXPECT_TRUE(block.block);
    EXPECT_EQ(block.cells.front(), (QStringList{"1.5", "#DIV/0!", "Fehler:502"}));
}

TEST(ReadPasted, SylkAloneIsABlock) {
    const PastedBlock block =
        ReadPasted({"", "ID;P\r\nC;X1;Y1;K2.5\r\nC;X2;Y1;K-1\r\nE\r\n"}, {}, CellMayHold);
    EXPECT_TRUE(block.block);
    EXPECT_EQ(block.cells.front(), (QStringList{"2.5", "-1"}));
}

// The copied results, byte for byte: numbers as numbers, a result not
// computed as an empty cell, infinities and NaN as texts.
TEST(CopiedColumns, AreNumbersEmptyCellsOrTexts) {
    const QStringList results{"6.0000", "", "+Inf", "-9.5000", "Nan"};
    EXPECT_EQ(SylkColumn(results),
              "ID;PVEKTORIA\r\nP;P0.0000\r\n"
              "F;P0;FF4R;X1;Y1\r\nC;X1;Y1;K6.0000\r\n"
              "C;X1;Y3;K\"+Inf\"\r\n"
              "F;P0;FF4R;X1;Y4\r\nC;X1;Y4;K-9.5000\r\n"
              "C;X1;Y5;K\"Nan\"\r\n"
              "E\r\n");
    EXPECT_EQ(GnumericColumn(results),
              "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
              "<gnm:ClipboardRange xmlns:gnm=\"http://www.gnumeric.org/v10.dtd\" "
              "xmlns=\"http://www.gnumeric.org/v10.dtd\" Cols=\"1\" Rows=\"5\" BaseCol=\"0\" "
              "BaseRow=\"0\">\n"
              "  <gnm:Cells>\n"
              "    <gnm:Cell Row=\"0\" Col=\"0\" ValueType=\"40\" "
              "ValueFormat=\"0.0000\">6.0000</gnm:Cell>\n"
              "    <gnm:Cell Row=\"2\" Col=\"0\" ValueType=\"60\">+Inf</gnm:Cell>\n"
              "    <gnm:Cell Row=\"3\" Col=\"0\" ValueType=\"40\" "
              "ValueFormat=\"0.0000\">-9.5000</gnm:Cell>\n"
              "    <gnm:Cell Row=\"4\" Col=\"0\" ValueType=\"60\">Nan</gnm:Cell>\n"
              "  </gnm:Cells>\n"
              "</gnm:ClipboardRange>\n");
    // What the copy offers reads back as the same cells.
    const std::optional<SylkBlock> back = SylkCells(SylkColumn(results), {1, 10});
    ASSERT_TRUE(back.has_value());
    EXPECT_EQ(At(*back, 0, 0), std::optional<QString>("6.0000"));
    EXPECT_FALSE(At(*back, 0, 1).has_value());
    EXPECT_EQ(At(*back, 0, 2), std::optional<QString>("+Inf"));
}

}  // namespace
}  // namespace vektoria
