#include "ParmTestSupport.h"

#include <cstdio>
#include <sstream>

std::string FormatReal(double value)
{
    char text[64];
    std::snprintf(text, sizeof text, "%.9g", value);
    std::string s = text;
    // The grammar wants a decimal point or an exponent on every real.
    if (s.find_first_of(".eE") == std::string::npos)
        s += ".0";
    return s;
}

std::string MakeYIDFile(int nParmIDs)
{
    std::ostringstream out;
    out << "FileVersion=1\r\nProgVersion=600\r\nNumParm=" << nParmIDs << "\r\n";
    for (int i = 0; i < nParmIDs; ++i)
        out << i << ", \"P" << i << "\", \"\", \"\", \"\", \"\", \"\", 2\r\n";
    return out.str();
}

std::string MakeNIDFile(const std::vector<TestGroup>& groups, int nFileVersion)
{
    std::ostringstream out;
    out << "FileVersion=" << nFileVersion << "\r\nProgVersion=600\r\nNumGroup=" << groups.size() << "\r\n";
    for (std::size_t g = 0; g < groups.size(); ++g) {
        const TestGroup& group = groups[g];
        out << "Group" << g << "=" << group.units.size();
        for (const TestUnit& unit : group.units)
            out << " " << unit.parmID;
        out << "\r\nDesc" << g << "= \"" << group.name << "\"";
        for (const TestUnit& unit : group.units)
            out << " \"" << unit.name << "\"";
        if (nFileVersion >= 3) {
            out << "\r\nAbbr" << g << "= \"" << group.abbr << "\"";
            for (const TestUnit& unit : group.units)
                out << " \"" << unit.abbr << "\"";
        }
        out << "\r\nPrec" << g << "=";
        for (const TestUnit& unit : group.units)
            out << " " << unit.precision;
        out << "\r\nAttrib" << g << "=0x" << std::hex << group.attrib << std::dec;
        if (group.attrib & 1) {
            for (std::size_t u = 1; u < group.units.size(); ++u) {
                const TestUnit& unit = group.units[u];
                out << " " << FormatReal(unit.toOffset) << " " << FormatReal(unit.toScale) << " "
                    << FormatReal(unit.fromOffset) << " " << FormatReal(unit.fromScale);
            }
        }
        if (nFileVersion >= 4)
            out << "\r\nParmType=" << group.parmType;
        if (nFileVersion >= 5) {
            out << "\r\nMin" << g << "=";
            for (const TestUnit& unit : group.units)
                out << " " << FormatReal(unit.min);
            out << "\r\nMax" << g << "=";
            for (const TestUnit& unit : group.units)
                out << " " << FormatReal(unit.max);
        }
        if (nFileVersion >= 6) {
            out << "\r\nGUID=";
            for (std::size_t u = 0; u < group.units.size(); ++u)
                out << " " << u;
        }
        out << "\r\n";
    }
    return out.str();
}

namespace {

void WriteList(std::ostringstream& out, const char* name, const std::vector<int>& values)
{
    out << name << "=" << values.size();
    for (int value : values)
        out << " " << value;
    out << "\r\n";
}

} // namespace

std::string MakeCfgFile(const std::vector<int>& parmIDScope, const std::vector<int>& groupScope,
                        const std::vector<int>& allGroupScope)
{
    std::ostringstream out;
    out << "FileVersion=1\r\nProgVersion=600\r\n";
    WriteList(out, "ParmIDScope", parmIDScope);
    WriteList(out, "GroupIDScope", groupScope);
    WriteList(out, "AllGroupIDScope", allGroupScope);
    WriteList(out, "DorevorGroupIDScope", {});
    WriteList(out, "BivioGroupIDScope", {});
    return out.str();
}

void WriteLibrary(const CParmTempHome& home, const std::vector<TestGroup>& groups, int nParmIDs)
{
    // A list stands on one line of at most 2047 characters.
    constexpr int kMaxListed = 200;
    std::vector<int> parmIDs;
    for (int i = 0; i < nParmIDs && i < kMaxListed; ++i)
        parmIDs.push_back(i);
    std::vector<int> groupIDs;
    for (int g = 0; g < static_cast<int>(groups.size()) && g < kMaxListed; ++g)
        groupIDs.push_back(g);
    home.WriteSystemFile(CParmDB::YIDFileName, MakeYIDFile(nParmIDs));
    home.WriteSystemFile(CParmDB::NIDFileName, MakeNIDFile(groups));
    home.WriteSystemFile(CParmDB::CfgFileName, MakeCfgFile(parmIDs, groupIDs, groupIDs));
}

std::vector<TestGroup> SampleGroups()
{
    TestGroup temperature{"Temperature", "Temp", 0x3, 1, {}};
    temperature.units.push_back({"\xC2\xB0" "C", "C", 2, 0, 0, 1, 0, 1, -40, 60});
    temperature.units.push_back({"\xC2\xB0" "F", "F", 1, 1, -32.0 * 5 / 9, 5.0 / 9, 32, 1.8, -40, 140});
    temperature.units.push_back({"K", "K", 2, 2, -273.15, 1, 273.15, 1, 233.15, 333.15});
    TestGroup pressure{"Pressure", "Press", 0x1, 2, {}};
    pressure.units.push_back({"kPa", "kPa", 3, 3, 0, 1, 0, 1, 0, 700});
    pressure.units.push_back({"psi", "psi", 2, 4, 0, 6.894757, 0, 0.1450377, 0, 100});
    TestGroup battery{"Battery", "Batt", 0x0, 3, {}};
    battery.units.push_back({"V", "V", 1, 5, 0, 1, 0, 1, 0, 20});
    return {temperature, pressure, battery};
}
