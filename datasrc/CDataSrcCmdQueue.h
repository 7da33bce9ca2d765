#pragma once
// What a data source needs of its queue of pending device commands: the
// queue's own record inside the data source's. The command classes live
// above this library and register their maker below.

#include <memory>

class CArchive;

class CDataSrcCmdQueue {
public:
    virtual ~CDataSrcCmdQueue() = default;

    // Writes or reads the queue's own record, in place.
    virtual void Serialize(CArchive& ar) = 0;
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
