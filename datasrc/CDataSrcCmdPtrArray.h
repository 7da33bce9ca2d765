#pragma once
// The queue of device commands of one data source: an owning array of
// CDataSrcCmd, deleted last first when the queue is cleared, reloaded or
// destroyed. It is the command queue every data source gets unless another
// maker is registered.
//
// Archive form, version 1: version, count (32-bit each), then each
// command's record. An unknown version, a negative count, a refused command
// or a record cut short raises CArchiveException and leaves the queue as it
// was.

#include "datasrc/CDataSrcCmd.h"
#include "datasrc/CDataSrcCmdQueue.h"

#include "core/COwnedPtrArray.h"
#include "platform/afx/AfxTypes.h"

class CDataSrcCmdPtrArray : public COwnedPtrArray<CDataSrcCmd>, public CDataSrcCmdQueue {
    DECLARE_SERIAL(CDataSrcCmdPtrArray)
public:
    static constexpr int kRecordVersion = 1;

    CDataSrcCmdPtrArray() = default;

    // Registers the queue's maker when no maker is registered.
    static void Register();

    void Serialize(CArchive& ar) override;

    // ---- CDataSrcCmdQueue
    BOOL AddCommand(int nKind, const CDWordArray& list) override;
    void ClearCommands() override { DeleteAll(); }
    int GetCommandCount() const override { return GetSize(); }
    CDataSrcCmd* GetCommand(int nIndex) const override;
    BOOL HasActiveCommand(int nRunWhen = kAnyTime) const override;
    BOOL RunCommands(CBaseDataSrc& dataSrc, int nRunWhen) override;

private:
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
};
