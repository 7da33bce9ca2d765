#pragma once
// What a data source needs of its queue of pending device commands: the
// queue's record inside the data source's, the operations that fill and
// empty it, and the walk that carries the commands out around an
// interrogation. The queue of the program is CDataSrcCmdPtrArray, whose
// maker the first data source registers; tests may register their own.

#include "platform/afx/AfxTypes.h"

#include <memory>

class CArchive;
class CBaseDataSrc;
class CDataSrcCmd;
class CDWordArray;

class CDataSrcCmdQueue {
public:
    virtual ~CDataSrcCmdQueue() = default;

    // Writes or reads the queue's own record, in place.
    virtual void Serialize(CArchive& ar) = 0;

    // Appends a command set from the kind and the list (run-when, retries,
    // then the arguments); FALSE, with nothing added, when the command
    // refuses them.
    virtual BOOL AddCommand(int nKind, const CDWordArray& list) = 0;
    // Deletes every command.
    virtual void ClearCommands() = 0;
    virtual int GetCommandCount() const = 0;
    // Null when the index is out of range.
    virtual CDataSrcCmd* GetCommand(int nIndex) const = 0;
    // Whether a command is active; with a run-when value, an active command
    // that runs then.
    static constexpr int kAnyTime = -1;
    virtual BOOL HasActiveCommand(int nRunWhen = kAnyTime) const = 0;
    // Executes, in order, every active command that runs at nRunWhen on the
    // data source's device. TRUE when each executed command succeeded (and
    // when none ran).
    virtual BOOL RunCommands(CBaseDataSrc& dataSrc, int nRunWhen) = 0;
};

class CDataSrcCmdQueueFactory {
public:
    virtual ~CDataSrcCmdQueueFactory() = default;

    virtual std::unique_ptr<CDataSrcCmdQueue> CreateCmdQueue() = 0;
};

// The registered maker, or null.
CDataSrcCmdQueueFactory* GetDataSrcCmdQueueFactory();
// Registers a maker (null unregisters); the caller keeps ownership.
void SetDataSrcCmdQueueFactory(CDataSrcCmdQueueFactory* pFactory);
