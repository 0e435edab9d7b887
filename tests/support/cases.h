// What the suites share: bit patterns of doubles, and one way to name the
// cases of a table so that every test has a short, readable, unique name.
#pragma once

#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdio>
#include <ostream>
#include <string>
#include <string_view>

namespace vektoria::test {

// Bitwise comparison: the sign of zero and every last bit matter.
inline uint64_t Bits(double v) { return std::bit_cast<uint64_t>(v); }

// A name from any text: letters and digits as they are, the other
// characters spelled out, cut short; the case's index in front keeps equal
// texts apart.
inline std::string IndexedName(size_t index, std::string_view text) {
    char number[16];
    std::snprintf(number, sizeof number, "%02zu", index);
    std::string name = number;
    name += text.empty() ? "_Empty" : "_";
    for (unsigned char ch : text) {
        if (name.size() > 40) break;
        if ((ch >= '0' && ch <= '9') || (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z')) {
            name += static_cast<char>(ch);
            continue;
        }
        switch (ch) {
            case ' ':
                name += "Blank";
                break;
            case '-':
                name += "Minus";
                break;
            case '+':
                name += "Plus";
                break;
            case '.':
                name += "Dot";
                break;
            case ',':
                name += "Comma";
                break;
            case '\t':
                name += "Tab";
                break;
            case '\0':
                name += "Nul";
                break;
            default: {
                char hex[8];
                std::snprintf(hex, sizeof hex, "X%02X", ch);
                name += hex;
            }
        }
    }
    return name;
}

// The one name generator of the tables: a case's own `name`, or the stem
// of its `file`, or its index and its `text` (or the text it is).
struct CaseName {
    template <class P>
    std::string operator()(const testing::TestParamInfo<P>& info) const {
        const P& p = info.param;
        if constexpr (requires { p.name; }) {
            return std::string(p.name);
        } else if constexpr (requires { p.file; }) {
            const std::string file(p.file);
            return file.substr(0, file.find('.'));
        } else if constexpr (requires { p.text; }) {
            return IndexedName(info.index, p.text);
        } else {
            return IndexedName(info.index, p);
        }
    }
};

// How a failing case is named in gtest's messages: by its name or file
// (each test file brings these in with `using test::PrintTo;`).
template <class T>
requires requires(const T& c) { c.name; }
void PrintTo(const T& c, std::ostream* os) { *os << c.name; }
template <class T>
requires(
    requires(const T& c) { c.file; } &&
    !requires(const T& c) { c.name; }) void PrintTo(const T& c, std::ostream* os) {
    *os << c.file;
}

}  // namespace vektoria::test
