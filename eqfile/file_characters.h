// The one place for what an equation file carries: the characters a cell
// may take from typing or pasting, and those that end a token when a file
// is read, with the words that name them in the program's messages.
#pragma once

#include <string>
#include <string_view>

namespace vektoria {

// Ctrl-Z ends the file where the reader meets it.
inline constexpr char kFileEndMark = 26;

// A character that typing or pasting may put into a cell: one of the 8-bit
// character set that stays inside a line and reads as itself, so not a
// line end, a tab, Ctrl-Z or NUL (which ends a number's text and shows as
// nothing).  Texts loaded from a file keep every byte all the same.
[[nodiscard]] constexpr bool CellMayHold(char32_t ch) {
    return ch <= 0xFF && ch != U'\n' && ch != U'\r' && ch != U'\t' &&
           ch != static_cast<char32_t>(kFileEndMark) && ch != 0;
}

// A character that ends a token when a file is read: a blank, "=" and "#"
// end a coefficient, a line end the equation, Ctrl-Z the file.
struct TokenEnd {
    char ch;
    std::string_view name;  // UTF-8, as the messages say it
};
inline constexpr TokenEnd kTokenEnds[] = {
    {' ', "ein Leerzeichen"},
    {'=', "„=“"},
    {'#', "„#“"},
    {'\r', "ein Zeilenende"},
    {'\n', "ein Zeilenende"},
    {kFileEndMark, "Strg+Z"},
};

// Whether a file gives a text back as it stands: none of the token ends
// inside it.
[[nodiscard]] bool SurvivesRoundTrip(std::string_view text);

// The token ends named once each, for a message: "ein Leerzeichen, „=“,
// „#“, ein Zeilenende oder Strg+Z".
[[nodiscard]] std::string TokenEndNames();

}  // namespace vektoria
