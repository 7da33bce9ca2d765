#include "protocols/CISCODataLine.h"

#include "core/CDebugObj.h"
#include "model/CISCOParmDB.h"
#include "model/ParmLibServices.h"

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

enum class EIscoFieldKind { Stored, Bottle, Skipped, Checksum, Unknown };

std::string iscoTrimmed(const std::string& text)
{
    size_t nBegin = 0;
    size_t nEnd = text.size();
    while (nBegin < nEnd && std::isspace(static_cast<unsigned char>(text[nBegin])))
        ++nBegin;
    while (nEnd > nBegin && std::isspace(static_cast<unsigned char>(text[nEnd - 1])))
        --nEnd;
    return text.substr(nBegin, nEnd - nBegin);
}

bool iscoIsBottleName(const std::string& name)
{
    const auto digit = [](char ch) { return std::isdigit(static_cast<unsigned char>(ch)) != 0; };
    if (name.size() < 2 || name.size() > 3 || name[0] != 'B' || !digit(name[1]))
        return false;
    return name.size() == 2 || digit(name[2]);
}

EIscoFieldKind iscoClassify(const std::string& name, DWORD& dwID)
{
    if (iscoIsBottleName(name)) {
        dwID = CISCODataLine::kBottleID;
        return EIscoFieldKind::Bottle;
    }
    const DWORD dwFound = GetISCOParmDB().FindNID(name.c_str());
    if (dwFound != CISCOParmDB::NoNID) {
        dwID = dwFound;
        return EIscoFieldKind::Stored;
    }
    if (name == "DE" || name == "ID" || name == "MO" || name == "TI" || name == "SS"
        || name.find("VSI") != std::string::npos || name.find("VSP") != std::string::npos)
        return EIscoFieldKind::Skipped;
    if (name == "CS")
        return EIscoFieldKind::Checksum;
    return EIscoFieldKind::Unknown;
}

// A reading of the line: "ERROR" (or text that is no number) is no data,
// never a real-looking zero.
double iscoReading(const std::string& value)
{
    if (value.find("ERROR") != std::string::npos)
        return CISCODataLine::kInvalidReading;
    char* pEnd = nullptr;
    const double dValue = std::strtod(value.c_str(), &pEnd);
    if (value.empty() || pEnd == value.c_str() || *pEnd != '\0') {
        GetDebugObj().DiagPrintf("ISCO value \"%s\" is not a number.\r\n", value.c_str());
        return CISCODataLine::kInvalidReading;
    }
    return dValue;
}

bool iscoUnsignedValue(const std::string& text, unsigned long long& nValue)
{
    if (text.empty() || !std::all_of(text.begin(), text.end(), [](char ch) { return ch >= '0' && ch <= '9'; }))
        return false;
    errno = 0;
    nValue = std::strtoull(text.c_str(), nullptr, 10);
    return errno == 0;
}

} // namespace

DWORD CISCODataLine::CharSum(const char* text, size_t nCount)
{
    DWORD dwSum = 0;
    for (size_t i = 0; i < nCount; ++i)
        dwSum += static_cast<unsigned char>(text[i]);
    return dwSum;
}

CString CISCODataLine::SampleCommand(int nBottle, int nVolume)
{
    CString command;
    command.Format("BTL,%d,SVO,%d,CS,", nBottle, nVolume);
    CString withSum;
    withSum.Format("%s%lu", command.GetString(),
                   static_cast<unsigned long>(CharSum(command.GetString(), static_cast<size_t>(command.GetLength()))));
    return withSum;
}

CISCODataLine::EResult CISCODataLine::Parse(const char* line, std::vector<Item>& items)
{
    CDebugObj& debug = GetDebugObj();
    const std::string text(line != nullptr ? line : "");
    bool bBottleSeen = false;
    size_t nPos = 0;
    while (nPos < text.size()) {
        const size_t nNameEnd = text.find(',', nPos);
        const std::string name = iscoTrimmed(text.substr(nPos, nNameEnd == std::string::npos ? std::string::npos : nNameEnd - nPos));
        if (nNameEnd == std::string::npos) {
            // A trailing blank after the last pair closes the line.
            if (name.empty())
                break;
            debug.DiagLine("Unmatching ParmID/Value pari.");
            return kMissingValue;
        }
        const size_t nValueBegin = nNameEnd + 1;
        const size_t nValueEnd = std::min(text.find(',', nValueBegin), text.size());
        const std::string value = iscoTrimmed(text.substr(nValueBegin, nValueEnd - nValueBegin));
        if (value.empty()) {
            debug.DiagLine("Unmatching ParmID/Value pari.");
            return kMissingValue;
        }
        DWORD dwID = 0;
        switch (iscoClassify(name, dwID)) {
        case EIscoFieldKind::Checksum: {
            unsigned long long nReceived = 0;
            if (!iscoUnsignedValue(value, nReceived) || nReceived != CharSum(text.c_str(), nValueBegin)) {
                debug.DiagLine("FAIL checksum");
                return kBadChecksum;
            }
            return kParsed;
        }
        case EIscoFieldKind::Unknown:
            debug.DiagPrintf("Unknown ISCO field \"%s\".\r\n", name.c_str());
            return kUnknownName;
        case EIscoFieldKind::Bottle:
            if (!bBottleSeen)
                items.push_back({dwID, iscoReading(value)});
            bBottleSeen = true;
            break;
        case EIscoFieldKind::Stored:
            if (dwID > kLastPlainID)
                items.push_back({dwID, iscoReading(value)});
            break;
        case EIscoFieldKind::Skipped:
            break;
        }
        nPos = nValueEnd + 1;
    }
    return kParsed;
}

BOOL CISCODataLine::ParseBanner(const char* line, CString& model, CString& hardware, CString& software, CString& id)
{
    std::vector<std::string> tokens;
    const std::string text(line != nullptr ? line : "");
    size_t nPos = 0;
    while (nPos < text.size()) {
        while (nPos < text.size() && std::isspace(static_cast<unsigned char>(text[nPos])))
            ++nPos;
        size_t nEnd = nPos;
        while (nEnd < text.size() && !std::isspace(static_cast<unsigned char>(text[nEnd])))
            ++nEnd;
        if (nEnd > nPos)
            tokens.push_back(text.substr(nPos, nEnd - nPos));
        nPos = nEnd;
    }
    struct FixedToken {
        size_t nIndex;
        const char* text;
    };
    static const FixedToken kFixed[] = {{0, "***"}, {1, "Model"}, {3, "HW"}, {4, "Rev:"},
                                        {6, "SW"},  {7, "Rev:"},  {9, "ID"}};
    if (tokens.size() < 11)
        return FALSE;
    for (const auto& fixed : kFixed) {
        if (tokens[fixed.nIndex] != fixed.text)
            return FALSE;
    }
    model = tokens[2].c_str();
    hardware = tokens[5].c_str();
    software = tokens[8].c_str();
    id = tokens[10].c_str();
    return TRUE;
}
