/*
 * Checks how equation files are read and written: bytes split into lines, lines into coefficient
 * and constant cells, rows and columns held to a 10 by 10 store, and files cut at their byte and
 * text bounds. Lines and ReadBytes feed bytes through MemoryReader into a LineReader in pieces of
 * a chosen size, so each case is also tried across piece boundaries. ReadEquationLines puts the
 * numbers into an EquationStore and hands each cell's text and reading to a CellSink, here
 * MapSink. ReadBytes then calls LowerExtents; tests that stop on a fault skip it and see counting
 * extents. Writing is checked by reading the composed line back.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

#include "eqfile/equation_reader.h"
#include "eqfile/equation_writer.h"
#include "eqfile/file_characters.h"
#include "eqfile/line_reader.h"
#include "fparith/arith_fault.h"
#include "fuzz/memory_reader.h"
#include "tests/support/cases.h"

namespace vektoria {
namespace {

using test::PrintTo;

using std::string_literals::operator""s;

// Reads every line through a MemoryReader that delivers the bytes in pieces of the given size, so
// the split must not depend on where a piece ends.
std::vector<std::string> Lines(const std::string& bytes, size_t piece) {
    LineReader reader = MemoryReader(bytes, piece);
    std::vector<std::string> lines;
    while (!reader.AtEnd()) lines.push_back(ReadWholeLine(reader));
    return lines;
}

struct LineCase {
    const char* name;
    std::string bytes;
    std::vector<std::string> lines;
};

class LineRules : public testing::TestWithParam<LineCase> {};

TEST_P(LineRules, SplitTheBytesIntoLines) {
    // Pieces of one, two and three bytes cut a CR from its LF and a line from its ending; 4096
    // takes each case in one piece.
    for (size_t piece : {1, 2, 3, 4096})
        EXPECT_EQ(Lines(GetParam().bytes, piece), GetParam().lines) << piece;
}

// As the cases show, a CR is dropped wherever it stands and an LF ends a line; a last line without
// ending still counts, an empty file has no line and a lone LF makes one empty line. Ctrl+Z ends
// the file where it stands, keeping the text before it on its line; NUL and other control bytes
// stay in the line.
INSTANTIATE_TEST_SUITE_P(
    Cases, LineRules,
    testing::Values(LineCase{"CrLf", "1 2=3\r\n4=5\r\n", {"1 2=3", "4=5"}},
                    LineCase{"LfOnly", "1 2=3\n4=5\n", {"1 2=3", "4=5"}},
                    LineCase{"LoneCrIsDropped", "1\r2\r3\r", {"123"}},
                    LineCase{"CrBeforeCrLf", "a\r\r\nb", {"a", "b"}},
                    LineCase{"LastLineWithoutEnding", "1=2\n3=4", {"1=2", "3=4"}},
                    LineCase{"TrailingEmptyLine", "1=2\r\n\r\n", {"1=2", ""}},
                    LineCase{"EmptyFile", "", {}}, LineCase{"OnlyAnEnding", "\n", {""}},
                    LineCase{"CtrlZAtLineStart",
                             "1=2\n\x1A"
                             "3=4\n",
                             {"1=2"}},
                    LineCase{"CtrlZInsideLine",
                             "1=2\x1A"
                             "9\n3=4\n",
                             {"1=2"}},
                    LineCase{"CtrlZAtStart",
                             "\x1A"
                             "1=2",
                             {}},
                    LineCase{"NulAndControlBytesKept",
                             "1\0"
                             "2\t3\x01=4"s,
                             {"1\0"
                              "2\t3\x01=4"s}}),
    test::CaseName{});

// Three million bytes in 64 KiB pieces span 46 pieces, and the line must still come back as one
// string.
TEST(LineReader, LongLineIsReadWhole) {
    const std::string big(3'000'000, 'x');
    EXPECT_EQ(Lines(big + "\r\nend", 65536), (std::vector<std::string>{big, "end"}));
}

// AtEnd already pulls from the source to learn whether bytes remain, so the source's exception
// passes out through it.
TEST(LineReader, FaultFromTheSourcePassesOut) {
    LineReader reader([](char*, size_t) -> size_t { throw std::runtime_error("boom"); });
    EXPECT_THROW(reader.AtEnd(), std::runtime_error);
}

// Records the cells as the window would hold them, and what each was read
// as.
class MapSink : public CellSink {
  public:
    void SetCoefficient(int col, int row, std::string_view text,
                        const NumberReading& reading) override {
        // Keys are {row, col}, so the map runs row by row and, within a row, by column; Row relies
        // on that order.
        coefficients[{row, col}] = std::string(text);
        coefficientReadings[{row, col}] = reading;
    }
    void SetConstant(int row, std::string_view text, const NumberReading& reading) override {
        constants[row] = std::string(text);
        constantReadings[row] = reading;
    }

    // Gives the row's received texts in column order; a column the sink never received is skipped,
    // not filled with an empty text.
    std::vector<std::string> Row(int row) const {
        std::vector<std::string> texts;
        for (const auto& [key, text] : coefficients)
            if (key.first == row) texts.push_back(text);
        return texts;
    }

    std::map<std::pair<int, int>, std::string> coefficients;
    std::map<int, std::string> constants;
    std::map<std::pair<int, int>, NumberReading> coefficientReadings;
    std::map<int, NumberReading> constantReadings;
};

// One read's results; the store is value-initialized before the read.
struct Read {
    EquationStore store{};
    MapSink sink;
    bool tooLarge = false;
};

// Reads as Load does: the lines, then (the file closed) the extents lowered.
Read ReadBytes(const std::string& bytes, const LoadBounds& bounds = {}, size_t piece = 4096) {
    Read r;
    LineReader reader = MemoryReader(bytes, piece, bounds.fileBytes);
    r.tooLarge = ReadEquationLines(reader, r.store, r.sink, bounds) == ReadOutcome::TooLarge;
    // Taken counts the bytes the reader drew from the source; it may not exceed the file budget,
    // even when the file is cut.
    EXPECT_LE(reader.Taken(), bounds.fileBytes);
    // While reading, LastRow and LastCol count rows and columns; LowerExtents turns the counts
    // into last indexes, so an empty file ends at -1 and a full store at 9.
    LowerExtents(r.store);
    return r;
}

struct SingleLineCase {
    const char* name;
    std::string line;
    std::vector<std::string> coefficients;
    std::string constant;
    int columnCount;  // the greatest count met at a "#"
};

class SingleLines : public testing::TestWithParam<SingleLineCase> {};

TEST_P(SingleLines, GiveTheirCellsAndColumnCount) {
    const SingleLineCase& c = GetParam();
    const Read r = ReadBytes(c.line + "\r\n");
    EXPECT_EQ(r.sink.Row(0), c.coefficients);
    // at throws if no constant was sent, so even the empty line must give row 0 an empty constant.
    EXPECT_EQ(r.sink.constants.at(0), c.constant);
    // The count is lowered by one, so the empty line, with no coefficient, gives -1.
    EXPECT_EQ(r.store.LastCol, c.columnCount - 1);
    EXPECT_EQ(r.store.LastRow, 0);
    EXPECT_FALSE(r.tooLarge);
}

// Blanks, '=' and '#' separate tokens and the last token of a line is its constant, so "1 2 4" has
// two coefficients. Each separator starts a new token: " 2  3 = 4" gives six coefficients, four of
// them empty. In "1 2=3#4=5" the '#' closes the tokens before it: "3" takes the constant's place,
// columns restart at 0 so "4" replaces "1", and the count kept is the greater, 2.
INSTANTIATE_TEST_SUITE_P(
    Cases, SingleLines,
    testing::Values(SingleLineCase{"Plain", "1 2 4=3", {"1", "2", "4"}, "3", 3},
                    SingleLineCase{"NoEquals", "1 2 4", {"1", "2"}, "4", 2},
                    SingleLineCase{"EqualsAsSeparator", "1=2=3", {"1", "2"}, "3", 2},
                    SingleLineCase{"EmptyTokens", " 2  3 = 4", {"", "2", "", "3", "", ""}, "4", 6},
                    SingleLineCase{"TrailingBlank", "1 2=3 ", {"1", "2", "3"}, "", 3},
                    SingleLineCase{"ConstantOnly", "=5", {""}, "5", 1},
                    SingleLineCase{"EmptyLine", "", {}, "", 0},
                    SingleLineCase{"InnerHash", "1 2=3#4=5", {"4", "2"}, "5", 2},
                    SingleLineCase{"TabInToken", "1\t2=3", {"1\t2"}, "3", 1}),
    test::CaseName{});

// Factors is indexed [row][col]: [1][1] is the -3 of the second line, and Constants[2] is the
// third line's constant.
TEST(ReadEquations, StoresTheNumbersOfTheTokens) {
    const Read r = ReadBytes("1 1 1=3\r\n2 -3 -1=2\r\n4 -5 -1=1\r\n");
    EXPECT_EQ(r.store.LastRow, 2);
    EXPECT_EQ(r.store.LastCol, 2);
    EXPECT_EQ(r.store.Factors[1][1], -3);
    EXPECT_EQ(r.store.Factors[2][0], 4);
    EXPECT_EQ(r.store.Constants[2], 1);
}

TEST(ReadEquations, EmptyFileLeavesBothExtentsAtMinusOne) {
    const Read r = ReadBytes("");
    EXPECT_EQ(r.store.LastRow, -1);
    EXPECT_EQ(r.store.LastCol, -1);
}

// Without LowerExtents or any clearing, only the entries the file reaches are written; the 7 and 8
// stay.
TEST(ReadEquations, EntriesTheFileDoesNotReachKeepTheirNumbers) {
    EquationStore store{};
    store.Factors[0][3] = 7;
    store.Constants[4] = 8;
    LineReader reader = MemoryReader("1 2=3\n", 64);
    MapSink sink;
    (void)ReadEquationLines(reader, store, sink);
    EXPECT_EQ(store.Factors[0][3], 7);
    EXPECT_EQ(store.Constants[4], 8);
}

TEST(ReadEquations, BeyondCapacityNothingIsStoredOutsideTheStore) {
    // Eleven lines of eleven positions, each position a distinct number.
    std::string file;
    for (int r = 0; r < 11; ++r) {
        // Blanks fall only between tokens, so each line ends on its twelfth token, 100 * r + 11,
        // which the reader takes as the constant.
        for (int c = 0; c < 12; ++c) file += std::to_string(100 * r + c) + (c < 11 ? " " : "");
        file += "\r\n";
    }
    const Read r = ReadBytes(file);
    EXPECT_TRUE(r.tooLarge);
    EXPECT_EQ(r.store.LastRow, 9);
    EXPECT_EQ(r.store.LastCol, 9);
    // Column 10 (910) is dropped for want of room, yet row 9's constant is 911, the line's last
    // token.
    EXPECT_EQ(r.store.Factors[9][9], 909);
    EXPECT_EQ(r.store.Constants[9], 911) << "the constant is still the last token";
    // The sink too receives nothing past row 9 or column 9, and no constant for row 10.
    for (const auto& [key, text] : r.sink.coefficients) {
        EXPECT_LT(key.first, 10);
        EXPECT_LT(key.second, 10);
    }
    EXPECT_EQ(r.sink.constants.count(10), 0u);
}

// Ten coefficients and a constant on each of ten lines fill the store exactly without counting as
// too large.
TEST(ReadEquations, ExactlyTenByTenFits) {
    std::string file;
    for (int r = 0; r < 10; ++r) file += "1 2 3 4 5 6 7 8 9 10=11\r\n";
    const Read r = ReadBytes(file);
    EXPECT_FALSE(r.tooLarge);
    EXPECT_EQ(r.store.LastRow, 9);
    EXPECT_EQ(r.store.LastCol, 9);
}

// 1e400 overflows a double, so the read throws at row 1, column 1; the text and the earlier
// Factors[1][0] were already delivered, and LastRow holds the count of completed lines.
TEST(ReadEquations, OverflowingTokenEndsTheReadWithCountingExtents) {
    EquationStore store{};
    LineReader reader = MemoryReader("1=2\n3 1e400=4\n5=6\n", 64);
    MapSink sink;
    EXPECT_THROW((void)ReadEquationLines(reader, store, sink), std::exception);
    EXPECT_EQ(store.LastRow, 1) << "counting value, not lowered";
    EXPECT_EQ(sink.coefficients.at({1, 1}), "1e400") << "the text arrives before its number";
    EXPECT_EQ(store.Factors[1][0], 3);
}

// Each text reaches the sink with what it was read as, so that the window
// marks a long text without reading it again: also a malformed one, the
// empty one, and the overflowing one whose fault ends the reading.
TEST(ReadEquations, EachTextComesWithItsReading) {
    EquationStore store{};
    // Row 0: "1,5" is read as far as 1 and malformed, "abc" gives 0 and malformed, the empty token
    // between the two blanks gives 0 and well formed, and the constant "7x" gives 7 and malformed.
    LineReader reader = MemoryReader("1,5 abc  2.5=7x\n4 1e400=1\n", 64);
    MapSink sink;
    // The overflow surfaces as ArithFault, after the sink got "1e400" with its overflow mark.
    EXPECT_THROW((void)ReadEquationLines(reader, store, sink), ArithFault);
    struct Expected {
        int row, col;  // col -1: the constant
        double value;
        bool wellFormed;
        bool overflow;
    };
    const Expected cells[] = {
        {0, 0, 1.0, false, false}, {0, 1, 0.0, false, false},  {0, 2, 0.0, true, false},
        {0, 3, 2.5, true, false},  {0, -1, 7.0, false, false}, {1, 0, 4.0, true, false},
        {1, 1, 0.0, true, true},
    };
    for (const Expected& e : cells) {
        SCOPED_TRACE(testing::Message() << "row " << e.row << ", col " << e.col);
        const NumberReading& got = e.col < 0 ? sink.constantReadings.at(e.row)
                                             : sink.coefficientReadings.at({e.row, e.col});
        EXPECT_EQ(got.overflow, e.overflow);
        // An overflowing reading's value is not compared.
        if (!e.overflow) {
            EXPECT_EQ(got.value, e.value);
        }
        EXPECT_EQ(got.wellFormed, e.wellFormed);
    }
    // Four cells of row 0 and two of row 1: row 1's constant never arrives, since the fault ends
    // the read first.
    EXPECT_EQ(sink.coefficientReadings.size(), 6u);
}

// Small bounds show where a file is cut: a token or a line past them ends
// the reading there, the complete lines before it stay, and the file counts
// as too large.
struct BoundCase {
    const char* name;
    std::string file;
    LoadBounds bounds;
    int lastRow;
    int lastCol;
    std::vector<std::string> constants;  // of the rows that stay
};

// Worked numbers: "12345=1\n1=2\n3=4\n" is 16 bytes keeping 10 bytes of text, so a 16-byte budget
// reads it whole and 15 cuts the third line. Each "1234=n" line keeps 5 bytes, 15 past 12 on the
// third. Ten one-digit tokens and a 16-digit one in column 10 keep 26 bytes, past 25, so even the
// first line goes: text beyond the store's columns still counts.
class CutFiles : public testing::TestWithParam<BoundCase> {};

TEST_P(CutFiles, KeepTheLinesBeforeTheBoundAndSaySo) {
    const BoundCase& c = GetParam();
    // Pieces of three bytes put the cuts inside pieces, not only at their edges.
    const Read r = ReadBytes(c.file, c.bounds, 3);
    // Only the first case keeps all three of its lines; every other case is cut and keeps fewer.
    EXPECT_EQ(r.tooLarge, c.constants.size() < 3) << "cut files are too large";
    EXPECT_EQ(r.store.LastRow, c.lastRow);
    EXPECT_EQ(r.store.LastCol, c.lastCol);
    for (size_t row = 0; row < c.constants.size(); ++row)
        EXPECT_EQ(r.sink.constants.at(static_cast<int>(row)), c.constants[row]);
    size_t kept = 0;
    // Kept text is the length of every coefficient and constant text the sink received; it may not
    // pass keptText.
    for (const auto& [key, text] : r.sink.coefficients) kept += text.size();
    for (const auto& [key, text] : r.sink.constants) kept += text.size();
    EXPECT_LE(kept, c.bounds.keptText);
}

// clang-format off
INSTANTIATE_TEST_SUITE_P(
    Cases, CutFiles,
    testing::Values(
        BoundCase{.name = "FileExactlyAtTheBudget", .file = "12345=1\n1=2\n3=4\n",
                  .bounds = {.keptText = 12, .fileBytes = 16},
                  .lastRow = 2, .lastCol = 0, .constants = {"1", "2", "4"}},
        BoundCase{.name = "OneByteOverTheBudget", .file = "12345=1\n1=2\n3=4\n",
                  .bounds = {.keptText = 12, .fileBytes = 15},
                  .lastRow = 1, .lastCol = 0, .constants = {"1", "2"}},
        BoundCase{.name = "CarriageReturnsCount", .file = "1=2\n\r\r\r\r\r\r\r\r3=4\n",
                  .bounds = {.keptText = 100, .fileBytes = 12},
                  .lastRow = 0, .lastCol = 0, .constants = {"2"}},
        BoundCase{.name = "TokenPastTheKeptText", .file = "1=2\n1234567890123=1\n5=6\n",
                  .bounds = {.keptText = 12, .fileBytes = 100},
                  .lastRow = 0, .lastCol = 0, .constants = {"2"}},
        BoundCase{.name = "KeptTextRunsOutOnTheThirdLine", .file = "1234=1\n1234=2\n1234=3\n",
                  .bounds = {.keptText = 12, .fileBytes = 100},
                  .lastRow = 1, .lastCol = 0, .constants = {"1", "2"}},
        BoundCase{.name = "LinePastTheBudget", .file = "1=2\n          =3\n",
                  .bounds = {.keptText = 100, .fileBytes = 8},
                  .lastRow = 0, .lastCol = 0, .constants = {"2"}},
        BoundCase{.name = "TokenBeyondTheColumnsCountsToo",
                  .file = "0 1 2 3 4 5 6 7 8 9 1234567890123456=1\n",
                  .bounds = {.keptText = 25, .fileBytes = 100},
                  .lastRow = -1, .lastCol = -1, .constants = {}}),
    test::CaseName{});
// clang-format on

// Billions of separators, made as they are read: the line is cut at its
// bound and the column counter never wraps.
TEST(ReadEquations, TwoToTheThirtyOneBlanksEndAtTheBudget) {
    // 2^31 empty tokens on one line would be one more than a 32-bit int holds; the file budget
    // must end the read first.
    const uint64_t blanks = uint64_t{1} << 31;
    uint64_t produced = 0;
    LineReader reader(
        [&](char* buffer, size_t capacity) -> size_t {
            if (produced >= blanks) return 0;
            const size_t n = static_cast<size_t>(std::min<uint64_t>(capacity, blanks - produced));
            std::memset(buffer, ' ', n);
            produced += n;
            return n;
        },
        size_t{64} << 10, LoadBounds{}.fileBytes);
    EquationStore store{};
    MapSink sink;
    EXPECT_EQ(ReadEquationLines(reader, store, sink), ReadOutcome::TooLarge);
    LowerExtents(store);
    // The reader may draw at most one byte past the file budget from the source.
    EXPECT_LE(produced, LoadBounds{}.fileBytes + 1);
    // No line was completed, so both extents end at -1 once lowered.
    EXPECT_EQ(store.LastRow, -1);
    EXPECT_EQ(store.LastCol, -1);
    for (const auto& [key, text] : sink.coefficients) EXPECT_LT(key.second, StoreCapacity);
}

TEST(ReadEquations, FaultAfterTenLinesLeavesExtentsWithinTheStore) {
    std::string ten;
    for (int r = 0; r < 10; ++r) ten += "1 2 3 4 5 6 7 8 9 10 11=12\n";
    size_t pos = 0;
    // The source throws once the ten lines are spent instead of returning 0.
    LineReader reader([&](char* buffer, size_t capacity) -> size_t {
        if (pos == ten.size()) throw std::runtime_error("read fault");
        const size_t n = std::min(capacity, ten.size() - pos);
        std::memcpy(buffer, ten.data() + pos, n);
        pos += n;
        return n;
    });
    EquationStore store{};
    MapSink sink;
    EXPECT_THROW((void)ReadEquationLines(reader, store, sink), std::runtime_error);
    EXPECT_EQ(store.LastRow, 9) << "counting value 10, held to the store's last row";
    EXPECT_EQ(store.LastCol, 9) << "counting value 10, held to the store's last column";
}

struct WriteCase {
    std::vector<std::string> coefficients;
    std::string constant;
    std::string line;
};

// Empty cells at the end of a row are left out; an empty cell before a
// later text keeps its column as an empty token.
TEST(ComposeEquationLine, KeepsEveryTextInItsColumn) {
    // Trailing empty cells are dropped, so "1 1 1=3" comes from seven cells; a leading or inner
    // empty cell becomes an empty token, hence the two blanks in "2  -3=2"; the '=' is written
    // even with no coefficient or an empty constant.
    const WriteCase cases[] = {
        {{"1", "1", "1", "", "", "", ""}, "3", "1 1 1=3"},
        {{"2", "", "-3"}, "2", "2  -3=2"},
        {{"", "", "7", ""}, "1", "  7=1"},
        {{"", "", ""}, "5", "=5"},
        {{"1", "2"}, "", "1 2="},
        {{"", ""}, "", "="},
    };
    for (const WriteCase& c : cases) {
        const std::string line = ComposeEquationLine(c.coefficients, c.constant);
        EXPECT_EQ(line, c.line);
        // Read back, every text stands where it was.
        const Read r = ReadBytes(line + "\r\n");
        for (size_t col = 0; col < c.coefficients.size(); ++col) {
            // A column missing from the sink counts as empty, which is how a dropped trailing cell
            // comes back.
            const auto it = r.sink.coefficients.find({0, static_cast<int>(col)});
            EXPECT_EQ(it == r.sink.coefficients.end() ? "" : it->second, c.coefficients[col])
                << c.line << " column " << col;
        }
        EXPECT_EQ(r.sink.constants.at(0), c.constant) << c.line;
    }
}

TEST(FileText, LeavesOutTheBlanksAroundAndTellsWhatNoFileCarries) {
    // Only spaces are trimmed; a tab stays.
    EXPECT_EQ(FileText("  2.5000"), "2.5000");
    EXPECT_EQ(FileText(" -3.8000 "), "-3.8000");
    EXPECT_EQ(FileText("1.5 "), "1.5");
    EXPECT_EQ(FileText("   "), "");
    EXPECT_EQ(FileText("\t5"), "\t5") << "a tab is part of a token";
    // Any text without a blank, '=', '#', CR, LF or Ctrl+Z survives, malformed or overflowing ones
    // included, since the round trip keeps the text, not the value.
    for (const char* carried : {"1", "-3.25", "1,5", "\t5", "x\xe4", "", "1e400"})
        EXPECT_TRUE(SurvivesRoundTrip(carried)) << carried;
    for (const char* split : {"1 5", "1=5", "1#5", "1\n5", "1\r5", "1\x1a"})
        EXPECT_FALSE(SurvivesRoundTrip(split)) << split;
    // The message names every one of them, each once.
    EXPECT_EQ(TokenEndNames(), "ein Leerzeichen, „=“, „#“, ein Zeilenende oder Strg+Z");
}

// What typing and pasting may put into a cell: the 8-bit character set
// without what ends a line or the file, a tab and NUL.
TEST(CellMayHold, TakesWhatStaysInsideALine) {
    // Blank, '=' and '#' end tokens yet may be typed, as they stay inside a line; refused are line
    // ends, Ctrl+Z, tab, NUL and everything past U+00FF.
    for (char32_t taken : {U'1', U' ', U'=', U'#', U'\u00E4', U'\u00FF', U'\x01'})
        EXPECT_TRUE(CellMayHold(taken)) << static_cast<int>(taken);
    for (char32_t refused : {U'\n', U'\r', U'\t', U'\x1A', U'\0', U'\u0100', U'\u20AC', U'\u2212'})
        EXPECT_FALSE(CellMayHold(refused)) << static_cast<int>(refused);
}

}  // namespace
}  // namespace vektoria

namespace vektoria {
namespace {

// The default bounds themselves, at their edges: a token of exactly 32 MiB
// is kept whole, one byte more cuts the file; 64 MiB of file are read, one
// byte more is not.
TEST(LoadBounds, DefaultsHoldAtTheirEdges) {
    // Exactly 32 MiB of kept text (a token and the constant "1"), then one more.
    const std::string token((size_t{32} << 20) - 1, 'x');
    // 32 MiB - 1 bytes of token plus the constant's one byte make exactly 32 MiB of kept text,
    // read in 64 KiB pieces.
    const Read whole = ReadBytes(token + "=1\n", {}, 1 << 16);
    EXPECT_FALSE(whole.tooLarge);
    EXPECT_EQ(whole.sink.coefficients.at({0, 0}).size(), token.size());
    // One more 'x' is one kept byte too many.
    EXPECT_TRUE(ReadBytes(token + "x=1\n", {}, 1 << 16).tooLarge);
    // Exactly 64 MiB of file, then one byte more (more text may be kept here).
    const LoadBounds roomy{.keptText = size_t{128} << 20};
    // 64 MiB - 3 characters, then "=1\n", make exactly 64 MiB of file.
    const std::string line((size_t{64} << 20) - 3, 'x');
    EXPECT_FALSE(ReadBytes(line + "=1\n", roomy, 1 << 16).tooLarge);
    const Read over = ReadBytes(line + "x=1\n", roomy, 1 << 16);
    EXPECT_TRUE(over.tooLarge);
    EXPECT_TRUE(over.sink.constants.empty()) << "the line past the budget is cut";
}

}  // namespace
}  // namespace vektoria
