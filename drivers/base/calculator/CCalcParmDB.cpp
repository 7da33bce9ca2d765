#include "drivers/base/calculator/CCalcParmDB.h"

#include "drivers/base/calculator/CCalcParm.h"

#include "core/CoreStrings.h"
#include "core/ProgramPaths.h"
#include "model/ParmStrings.h"

#include <memory>

namespace {

// The kind that computes each wanted group, and its mode; a group not in
// the table has no kind.
struct CalcKind {
    WORD wGroup;
    CCalcParm* (*create)();
    int nMode;
};

template <class Kind>
CCalcParm* CreateKind()
{
    return new Kind();
}

constexpr CalcKind kCalcKinds[] = {
    {4, &CreateKind<CCalcSpCond>, CCalcParm::MODE_FORMULA},
    {6, &CreateKind<CCalcResist>, CCalcParm::MODE_FORMULA},
    {7, &CreateKind<CCalcTDS>, CCalcParm::MODE_FORMULA},
    {8, &CreateKind<CCalcSalinity>, CCalcParm::MODE_FORMULA},
    {10, &CreateKind<CCalcDO>, CCalcParm::MODE_FORMULA},
    {618, &CreateKind<CCalcDO>, CCalcParm::MODE_FORMULA},
    {15, &CreateKind<CCalcDepth>, CCalcParm::MODE_FORMULA},
    {23, &CreateKind<CCalcNH3>, CCalcParm::MODE_FORMULA},
    {28, &CreateKind<CCalcParm>, CCalcParm::MODE_PASS_THROUGH},
    {118, &CreateKind<CCalcParm>, CCalcParm::MODE_PASS_THROUGH},
};

const CalcKind* FindKind(WORD wGroup)
{
    for (const CalcKind& kind : kCalcKinds) {
        if (kind.wGroup == wGroup)
            return &kind;
    }
    return nullptr;
}

// The first position whose NID is of the group, or -1.
int FindGroup(const CDWordArray& nids, WORD wGroup)
{
    for (int i = 0; i < nids.GetSize(); ++i) {
        if (CCalcParmDef::GroupOf(nids[i]) == wGroup)
            return i;
    }
    return -1;
}

// The device delivers the wanted quantity itself: pass it through, or
// convert it when it comes in another unit.
CCalcParm* CreateDirectMatch(DWORD dwWantedNID, DWORD dwDeviceNID, int nPosition)
{
    auto pParm = std::make_unique<CCalcParm>();
    pParm->SetTarget(dwWantedNID);
    pParm->GetInputIndexes()[0] = static_cast<WORD>(nPosition);
    if (dwDeviceNID != dwWantedNID) {
        pParm->SetMode(CCalcParm::MODE_CONVERT);
        pParm->GetBinding().GetInputNIDs()[0] = dwDeviceNID;
    }
    return pParm.release();
}

// Binds every input of the definition to the first device value of its
// group; false when one has none.
bool BindInputs(const CCalcParmDef& def, const CDWordArray& deviceNIDs, CCalcParm& parm)
{
    const int nInputs = def.GetInputCount();
    parm.GetBinding().GetInputNIDs().SetSize(nInputs);
    parm.GetInputIndexes().SetSize(nInputs);
    for (int i = 0; i < nInputs; ++i) {
        const int nPosition = FindGroup(deviceNIDs, CCalcParmDef::GroupOf(def.GetInputNID(i)));
        // The record positions are 16-bit; a value beyond them cannot be read.
        if (nPosition < 0 || nPosition >= CCalcParm::kNoInput)
            return false;
        parm.GetBinding().GetInputNIDs()[i] = deviceNIDs[nPosition];
        parm.GetInputIndexes()[i] = static_cast<WORD>(nPosition);
    }
    return true;
}

CCalcParmDB* g_pRegisteredCalcParmDB = nullptr;

} // namespace

CCalcParmDB::CCalcParmDB() = default;
CCalcParmDB::~CCalcParmDB() = default;

BOOL CCalcParmDB::Load()
{
    if (m_bLoaded)
        return TRUE;
    return LoadFile(MakeShippedProgramPath(FileName, PATH_SYSTEM));
}

BOOL CCalcParmDB::LoadFile(LPCTSTR path)
{
    // A failed load may be tried again; it starts from an empty list.
    m_Defs.DeleteAll();
    SetFileName(path);
    if (!OpenFile(OpenRead)) {
        ShowParmFileMessage(IDS_UNABLE_TO_OPEN_FILE, GetPathName());
        return FALSE;
    }
    const BOOL bRead = ReadDefinitions();
    Close();
    if (!bRead)
        ShowParmFileMessage(IDS_ERROR_READING_FILE, GetPathName());
    m_bLoaded = bRead;
    return bRead;
}

BOOL CCalcParmDB::ReadDefinitions()
{
    LONG nCount = 0;
    if (!ReadParmListHead(*this, nCount))
        return FALSE;
    if (nCount < 0) {
        ReportReadFailure("File '%s', line '%d'\nUnable to read NumParm");
        return FALSE;
    }
    // The list grows as entries are read, so a damaged count fails at the
    // first missing entry instead of sizing the list by it. The definitions
    // read before a failure stay.
    for (LONG i = 0; i < nCount; ++i) {
        CString key;
        key.Format("Parm%1d", static_cast<int>(i));
        auto pDef = std::make_unique<CCalcParmDef>();
        if (!pDef->Read(*this, key, static_cast<int>(i)))
            return FALSE;
        m_Defs.Add(pDef.release());
    }
    return TRUE;
}

void CCalcParmDB::ReportReadFailure(const char* format)
{
    CString message;
    message.Format(format, GetPathName().GetString(), static_cast<int>(GetLineCount()));
    ReportParmReadFailure(message);
}

CCalcParm* CCalcParmDB::CreateCalcParm(DWORD dwWantedNID, const CDWordArray& deviceNIDs) const
{
    const WORD wGroup = CCalcParmDef::GroupOf(dwWantedNID);
    const int nDirect = FindGroup(deviceNIDs, wGroup);
    if (nDirect >= 0 && nDirect < CCalcParm::kNoInput)
        return CreateDirectMatch(dwWantedNID, deviceNIDs[nDirect], nDirect);

    const CalcKind* pKind = FindKind(wGroup);
    // A group without a kind yields nothing even when a definition binds.
    if (pKind == nullptr)
        return nullptr;
    for (int d = 0; d < m_Defs.GetSize(); ++d) {
        const CCalcParmDef* pDef = m_Defs.GetAt(d);
        if (pDef == nullptr || CCalcParmDef::GroupOf(pDef->GetResultNID()) != wGroup)
            continue;
        CCalcParm bound;
        if (!BindInputs(*pDef, deviceNIDs, bound))
            continue;
        bound.GetDef().CopyFrom(*pDef);
        bound.GetBinding().SetResultNID(dwWantedNID);
        std::unique_ptr<CCalcParm> pParm(pKind->create());
        pParm->CopyFrom(bound);
        pParm->SetMode(pKind->nMode);
        return pParm.release();
    }
    return nullptr;
}

CCalcParmDB& GetCalcParmDB()
{
    static CCalcParmDB standIn;
    return g_pRegisteredCalcParmDB != nullptr ? *g_pRegisteredCalcParmDB : standIn;
}

void SetCalcParmDB(CCalcParmDB* pDB)
{
    g_pRegisteredCalcParmDB = pDB;
}
