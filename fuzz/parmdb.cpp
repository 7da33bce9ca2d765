// The parameter-library readers: the first byte picks which of the System
// files (_parm.yid, _parm.nid, _parm.cfg, _parm.isc) is the input; the
// others are the shipped ones, so the load reaches the input's file and
// goes on past it. A library that loads is queried and exported as the
// program does.

#include "FuzzSupport.h"

#include "model/CISCOParmDB.h"
#include "model/CParmDB.h"
#include "platform/afx/CException.h"

#include <string>

namespace {

const char* const kFiles[] = {CParmDB::YIDFileName, CParmDB::NIDFileName, CParmDB::CfgFileName,
                              CISCOParmDB::FileName};

std::string g_shipped[std::size(kFiles)];

void Exercise(const CParmDB& db)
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
    db.WriteUnitConvFile((folder + "conv.txt").c_str());
    db.WriteParmTabFile((folder + "parm.tab").c_str());
    db.WriteParmLibBinFile((folder + "parm.bin").c_str());
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    for (size_t i = 0; i < std::size(kFiles); ++i)
        g_shipped[i] = fuzz::ReadSourceFile(std::string("resources/System/") + kFiles[i]);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const size_t chosen = input.TakeByte() % std::size(kFiles);
    for (size_t i = 0; i < std::size(kFiles); ++i) {
        const std::string name = std::string("System/") + kFiles[i];
        if (i == chosen)
            fuzz::WriteInput(name, input.Data(), input.Size());
        else
            fuzz::WriteInput(name, g_shipped[i]);
    }
    try {
        if (chosen == 3) {
            CISCOParmDB isco;
            if (isco.Load())
                isco.FindNID("FLOW");
            return 0;
        }
        CParmDB db;
        if (db.Load())
            Exercise(db);
    } catch (CException* e) {
        e->Delete();
    }
    return 0;
}
