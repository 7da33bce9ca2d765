#pragma once
// What server mode answers from: the latest samples of the serving
// project's devices, published by the GUI thread and read by the client
// threads. The threads never touch the project document itself, which the
// GUI thread changes while they run; they read this board under its lock.
//
// One board serves the whole process: the answers come from the document
// that started server mode last, as long as that document is open.

#include "platform/afx/AfxTypes.h"

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

class CServerDataBoard {
public:
    // One device, in the order of the project's data sources.
    struct Entry {
        int nDeviceID = 0;
        DWORD dwDevType = 0;
        // The data text: "NUMPARM=%d" and the parameters' fields.
        std::string strData;
    };

    static CServerDataBoard& Get();

    // The owner becomes the serving document with these entries.
    void Publish(const void* pOwner, std::vector<Entry> entries);
    // Replaces the entries only while pOwner is the serving document.
    void Refresh(const void* pOwner, std::vector<Entry> entries);
    // The owner stops serving (its document goes); nothing when another
    // document serves.
    void Withdraw(const void* pOwner);
    bool IsServing(const void* pOwner) const;

    // The reply to a data request: "ERR:UNINIT SERVER" without a serving
    // document, else the first device of the id, checked against the type.
    std::string Answer(DWORD dwDevType, int nDeviceID) const;

private:
    mutable std::mutex m_lock;
    // Changed under the lock; atomic so that IsServing, asked on every
    // tick of every open project, needs no lock.
    std::atomic<const void*> m_pOwner = nullptr;
    std::vector<Entry> m_entries;
};
