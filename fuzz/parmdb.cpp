// The parameter-library readers: the first byte picks which of the System
// files (_parm.yid, _parm.nid, _parm.cfg, _parm.isc) is the input, and
// with its high bit that the library is exported too; the
// others stand beside it, so the load reaches the input's file and goes on
// past it. A library that loads is queried and exported as the program
// does.
//
// The files beside the input are the heads of the shipped ones (their first
// parameters and groups), written once: the whole shipped library would
// cost a tenth of a second per input to write and parse, for nothing that
// the input's reader sees.

#include "FuzzSupport.h"

#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"
#include "platform/afx/CException.h"

#include <cctype>
#include <sstream>
#include <string>

namespace {

const char* const kFiles[] = {CParmDB::YIDFileName, CParmDB::NIDFileName, CParmDB::CfgFileName,
                              CISCOParmDB::FileName};

// Parameters and groups kept of the shipped library beside an input.
constexpr int kExcerptParms = 40;
constexpr int kExcerptGroups = 12;

// The selector bit that asks for the export files as well.
constexpr uint8_t kExport = 0x80;

std::string g_beside[std::size(kFiles)];
size_t g_lastInput = std::size(kFiles);

bool IsParmRecord(const std::string& line)
{
    size_t i = 0;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    return i > 0 && i < line.size() && line[i] == ',';
}

bool IsGroupRecord(const std::string& line)
{
    size_t i = 5;
    if (line.compare(0, i, "Group") != 0)
        return false;
    while (i < line.size() && std::isdigit(static_cast<unsigned char>(line[i])))
        ++i;
    return i > 5 && i < line.size() && line[i] == '=';
}

// The head of a library file: every line before the (count+1)-th record,
// the count line saying count.
std::string Excerpt(const std::string& text, const std::string& countKey, int count,
                    bool (*isRecord)(const std::string&))
{
    std::istringstream in(text);
    std::string out;
    std::string line;
    int records = 0;
    while (std::getline(in, line)) {
        if (line.compare(0, countKey.size() + 1, countKey + "=") == 0)
            line = countKey + "=" + std::to_string(count);
        if (isRecord(line) && ++records > count)
            break;
        out += line + "\n";
    }
    return out;
}

std::string SystemFile(size_t i)
{
    return std::string("System/") + kFiles[i];
}

void Exercise(const CParmDB& db, bool bExport)
{
    const std::string folder = fuzz::ProgramFolder();
    for (int g = 0; g < db.GetGroupCount() && g < 64; ++g) {
        const DWORD nid = static_cast<DWORD>(g) << 16;
        db.GetNIDGroupName(nid);
        db.GetShortUnitName(nid);
        db.GetNIDLabel(nid);
        db.GetPrecision(nid);
        db.GetParmID(nid);
        db.ConvertParmValue(nid + 1, nid, 1.5);
        for (int j = 0; j < db.GetGroupItemCount(g) && j < 8; ++j)
            for (int k = 0; k < db.GetGroupItemCount(g) && k < 8; ++k)
                db.GetConvText(g, j, k);
    }
    db.FindParmIndex(1);
    if (!bExport)
        return;
    db.WriteUnitConvFile((folder + "conv.txt").c_str());
    db.WriteParmTabFile((folder + "parm.tab").c_str());
    db.WriteParmLibBinFile((folder + "parm.bin").c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    for (size_t i = 0; i < std::size(kFiles); ++i)
        g_beside[i] = fuzz::ReadSourceFile(std::string("resources/") + SystemFile(i));
    g_beside[0] = Excerpt(g_beside[0], "NumParm", kExcerptParms, IsParmRecord);
    g_beside[1] = Excerpt(g_beside[1], "NumGroup", kExcerptGroups, IsGroupRecord);
    for (size_t i = 0; i < std::size(kFiles); ++i)
        fuzz::WriteInput(SystemFile(i), g_beside[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const size_t chosen = (selector & ~kExport) % std::size(kFiles);
    // The last input's file becomes the standing one again.
    if (g_lastInput != chosen && g_lastInput < std::size(kFiles))
        fuzz::WriteInput(SystemFile(g_lastInput), g_beside[g_lastInput]);
    fuzz::WriteInput(SystemFile(chosen), input.Data(), input.Size());
    g_lastInput = chosen;
    try {
        if (chosen == 3) {
            CISCOParmDB isco;
            if (isco.Load())
                isco.FindNID("FLOW");
            return 0;
        }
        CParmDB db;
        if (db.Load())
            Exercise(db, (selector & kExport) != 0);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
