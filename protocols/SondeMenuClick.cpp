#include "protocols/SondeMenuClick.h"

namespace {

constexpr const char* kPreviousMenuText = "0 for previous menu";
constexpr const char* kYesNoText = "(Y/N)";
constexpr const char* kSeparatorLine = "----------";

bool IsEntryKey(char ch)
{
    return (ch >= '0' && ch <= '9') || (ch >= 'A' && ch <= 'Z');
}

// An entry is a key and "-" before its name; the key nearest left of the
// click, or the key itself, is the entry clicked.
char EntryKeyLeftOf(const std::string& line, long nColumn)
{
    const long nLength = static_cast<long>(line.size());
    if (nColumn + 1 < nLength && IsEntryKey(line[nColumn]) && line[nColumn + 1] == '-')
        return line[nColumn];
    for (long i = nColumn; i >= 1; --i)
        if (line[i] == '-' && IsEntryKey(line[i - 1]))
            return line[i - 1];
    return 0;
}

} // namespace

char SondeMenuKeyInLine(const std::string& line, long nColumn)
{
    if (line.empty() || nColumn < 0)
        return 0;
    const size_t previous = line.find(kPreviousMenuText);
    if (previous != std::string::npos && previous >= 1)
        return '0';
    const size_t yesNo = line.find(kYesNoText);
    if (yesNo != std::string::npos && yesNo > 0) {
        const char ch = nColumn < static_cast<long>(line.size()) ? line[nColumn] : 0;
        return ch == 'Y' || ch == 'N' ? ch : 0;
    }
    if (line.rfind(kSeparatorLine, 0) == 0)
        return 0;
    const size_t nEnd = line.find_last_not_of(' ');
    if (nEnd == std::string::npos)
        return 0;
    const std::string trimmed = line.substr(0, nEnd + 1);
    if (nColumn >= static_cast<long>(trimmed.size()))
        nColumn = static_cast<long>(trimmed.size()) - 1;
    if (trimmed[nColumn] == ' ' && nColumn > 0 && trimmed[nColumn - 1] == ' ')
        return 0;
    return EntryKeyLeftOf(trimmed, nColumn);
}

char SondeMenuKeyAt(const std::string& text, long nPosition)
{
    if (nPosition < 0 || nPosition >= static_cast<long>(text.size()))
        return 0;
    size_t nStart = 0;
    if (nPosition > 0) {
        const size_t lineFeed = text.rfind('\n', static_cast<size_t>(nPosition) - 1);
        if (lineFeed != std::string::npos)
            nStart = lineFeed + 1;
    }
    size_t nStop = text.find_first_of("\r\n", nStart);
    if (nStop == std::string::npos)
        nStop = text.size();
    return SondeMenuKeyInLine(text.substr(nStart, nStop - nStart), nPosition - static_cast<long>(nStart));
}
