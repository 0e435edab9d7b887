#include "eqfile/equation_writer.h"

#include <algorithm>

namespace vektoria {

std::string_view FileText(std::string_view cell) {
    while (!cell.empty() && cell.front() == ' ') cell.remove_prefix(1);
    while (!cell.empty() && cell.back() == ' ') cell.remove_suffix(1);
    return cell;
}

bool FileCarries(std::string_view text) {
    return text.find_first_of(std::string_view(" =#\r\n\x1A", 6)) == std::string_view::npos;
}

std::string ComposeEquationLine(const std::vector<std::string>& coefficients,
                                const std::string& constant) {
    const auto last = std::find_if(coefficients.rbegin(), coefficients.rend(),
                                   [](const std::string& text) { return !text.empty(); });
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
