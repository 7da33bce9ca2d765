#include "datasrc/CDataSrcCmdPtrArray.h"

#include "platform/afx/CArchive.h"
#include "platform/afx/CException.h"

#include <memory>

IMPLEMENT_SERIAL(CDataSrcCmdPtrArray, CPtrArray, 1)

namespace {

class CDefaultCmdQueueFactory : public CDataSrcCmdQueueFactory {
public:
    std::unique_ptr<CDataSrcCmdQueue> CreateCmdQueue() override { return std::make_unique<CDataSrcCmdPtrArray>(); }
};

BOOL RunsAt(const CDataSrcCmd& cmd, int nRunWhen)
{
    return nRunWhen == CDataSrcCmdQueue::kAnyTime || cmd.GetRunWhen() == nRunWhen;
}

} // namespace

void CDataSrcCmdPtrArray::Register()
{
    static CDefaultCmdQueueFactory factory;
    if (GetDataSrcCmdQueueFactory() == nullptr)
        SetDataSrcCmdQueueFactory(&factory);
}

BOOL CDataSrcCmdPtrArray::AddCommand(int nKind, const CDWordArray& list)
{
    auto pCmd = std::make_unique<CDataSrcCmd>();
    if (!pCmd->SetCommand(nKind, list))
        return FALSE;
    Add(pCmd.release());
    return TRUE;
}

CDataSrcCmd* CDataSrcCmdPtrArray::GetCommand(int nIndex) const
{
    if (nIndex < 0 || nIndex >= GetSize())
        return nullptr;
    return GetAt(nIndex);
}

BOOL CDataSrcCmdPtrArray::HasActiveCommand(int nRunWhen) const
{
    for (int i = 0; i < GetSize(); ++i) {
        const CDataSrcCmd& cmd = *GetAt(i);
        if (cmd.IsActive() && RunsAt(cmd, nRunWhen))
            return TRUE;
    }
    return FALSE;
}

BOOL CDataSrcCmdPtrArray::RunCommands(CBaseDataSrc& dataSrc, int nRunWhen)
{
    BOOL bAllSucceeded = TRUE;
    for (int i = 0; i < GetSize(); ++i) {
        CDataSrcCmd& cmd = *GetAt(i);
        if (cmd.IsActive() && RunsAt(cmd, nRunWhen) && !cmd.Execute(dataSrc))
            bAllSucceeded = FALSE;
    }
    return bAllSucceeded;
}

// ---- The record

void CDataSrcCmdPtrArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
        StoreRecord(ar);
    else
        LoadRecord(ar);
}

void CDataSrcCmdPtrArray::StoreRecord(CArchive& ar)
{
    ar << kRecordVersion << GetSize();
    for (int i = 0; i < GetSize(); ++i)
        GetAt(i)->Serialize(ar);
}

void CDataSrcCmdPtrArray::LoadRecord(CArchive& ar)
{
    int nVersion = 0;
    int nCount = 0;
    ar >> nVersion;
    if (nVersion != kRecordVersion)
        AfxThrowArchiveException(CArchiveException::badSchema, "CDataSrcCmdPtrArray: unknown record version");
    ar >> nCount;
    if (nCount < 0)
        AfxThrowArchiveException(CArchiveException::badIndex, "CDataSrcCmdPtrArray: negative command count");
    // Read apart, one command at a time as the stream holds them, and taken
    // only whole: a refused record leaves the queue as it was.
    CDataSrcCmdPtrArray loaded;
    for (int i = 0; i < nCount; ++i) {
        auto pCmd = std::make_unique<CDataSrcCmd>();
        pCmd->Serialize(ar);
        loaded.Add(pCmd.release());
    }
    TakeOver(loaded);
}
