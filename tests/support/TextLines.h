#pragma once
// A text's lines, for tests that hold a file or an output against the lines
// they expect: split at each LF, a CR before it dropped, and no empty last
// line for a text that ends with its line end.

#include <sstream>
#include <string>
#include <vector>

namespace testtext {

inline std::vector<std::string> SplitLines(const std::string& text)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        lines.push_back(line);
    }
    return lines;
}

} // namespace testtext
