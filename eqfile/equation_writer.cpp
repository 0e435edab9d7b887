/*
 * Turns a grid's cell texts into equation-file text and checks which texts a file can carry;
 * kTokenEnds drives both the round-trip check and the names listed for a message.
 */
#include "eqfile/equation_writer.h"

#include <algorithm>

#include "eqfile/file_characters.h"

namespace vektoria {

std::string_view FileText(std::string_view cell) {
    while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    return cell;
}

bool SurvivesRoundTrip(std::string_view text) {
    for (const TokenEnd& end : kTokenEnds)
        if (text.find(end.ch) != std::string_view::npos) return false;
    return true;
}

std::string TokenEndNames() {
    std::vector<std::string_view> names;
    for (const TokenEnd& end : kTokenEnds)
        if (std::find(names.begin(), names.end(), end.name) == names.end())
            names.push_back(end.name);
    std::string text;
    for (size_t i = 0; i < names.size(); ++i) {
        // The last name joins with " oder ", the others with ", ".
        if (i > 0) text += i + 1 == names.size() ? " oder " : ", ";
        text += names[i];
    }
    return text;
}

std::string ComposeEquationLine(const std::vector<std::string>& coefficients,
                                const std::string& constant) {
    const auto last = std::find_if(coefficients.rbegin(), coefficients.rend(),
                                   [](const std::string& text) { return !text.empty(); });
    // Counts coefficients up to the last non-empty one: {"1","","2",""} gives 3 and the line "1
    // 2=" plus the constant; all empty gives 0.
    const auto count = static_cast<size_t>(coefficients.rend() - last);
    std::string line;
    for (size_t c = 0; c < count; ++c) {
        if (c > 0) line.push_back(' ');
        line += coefficients[c];
    }
    line.push_back('=');
    line += constant;
    return line;
}

}  // namespace vektoria
