#include "setup/LoggerCascade.h"

#include <sstream>
#include <string>
#include <vector>

namespace {

bool ReadIntegers(const CString& text, std::vector<int>& values)
{
    std::istringstream words(std::string(text.GetString()));
    for (std::string word; words >> word;) {
        size_t used = 0;
        int value = 0;
        try {
            value = std::stoi(word, &used);
        } catch (const std::exception&) {
            return false;
        }
        if (used != word.size())
            return false;
        values.push_back(value);
    }
    return true;
}

bool InRange(int value, int low, int high)
{
    return value >= low && value <= high;
}

} // namespace

BOOL CLoggerCascade::Parse(const CString& text)
{
    std::vector<int> values;
    if (!ReadIntegers(text, values) || (values.size() != 5 && values.size() != 2))
        return FALSE;
    CLoggerCascade read;
    read.nFirstAddr = values[0];
    read.nFirstPort = values[1];
    if (values.size() == 5) {
        read.bSecond = values[2];
        read.nSecondAddr = values[3];
        read.nSecondPort = values[4];
    }
    if (!InRange(read.nFirstAddr, 0, MaxAddress) || !InRange(read.nFirstPort, 0, MaxPortIndex) ||
        !InRange(read.bSecond, 0, 1) || !InRange(read.nSecondAddr, 0, MaxAddress) ||
        !InRange(read.nSecondPort, 0, MaxPortIndex))
        return FALSE;
    *this = read;
    return TRUE;
}

CString CLoggerCascade::Format() const
{
    CString text;
    text.Format("%d %d %d %d %d", nFirstAddr, nFirstPort, bSecond != 0 ? 1 : 0, nSecondAddr, nSecondPort);
    return text;
}
