#pragma once
// The bytes a save wrote for each data source (its type code, its record
// and its storage's record), so that the next save serialises only the data
// sources that changed and copies the others' bytes: the file is byte for
// byte what a whole serialisation writes.
//
// When a data source's bytes may be taken again. Every change of stored
// state is noted (StateChangeCount.h); an acquisition of one data source
// lays its notes at that data source's door (CStateChangesOf), and the
// entering of it counts as a change whether anything is noted or not. So:
// - a note that names no data source (a command, a settings sheet, an
//   alarm edit, programming, an import, a calculated parameter, a tick,
//   anything outside an acquisition) drops every block: the next save
//   serialises all;
// - a data source whose stamp moved (acquired, or a note laid at its door)
//   is serialised again;
// - a block is also taken again only for the same data source and storage
//   objects (a copy or a new object has another stamp), only while it is
//   younger than the lifetime below, and only while the archive's reference
//   tables are empty: a record that entered a class or object in them would
//   depend on what precedes it, and is never kept.
// A failed save forgets everything. The bytes outside the data sources are
// serialised every time.

#include "platform/afx/AfxTypes.h"

#include <unordered_map>
#include <vector>

class CBaseDataSrc;
class CDataStorage;

class CDataSrcRecordCache {
public:
    // What one block was written from.
    struct CSource {
        const CBaseDataSrc* pDataSrc = nullptr;
        const CDataStorage* pStorage = nullptr;
        unsigned long long nStamp = 0;
        bool operator==(const CSource& other) const = default;
    };

    // A save begins: blocks kept before a note that named no data source
    // are dropped. Blocks are found and kept only between this and EndSave.
    void BeginSave();
    // The save ended; bWritten: the file holds what it serialised. Blocks
    // of data sources the save did not write are dropped.
    void EndSave(BOOL bWritten);
    void Forget();

    BOOL IsSaving() const { return m_bSaving; }
    // The bytes kept for source, or null; they stay where they are until
    // EndSave, so the save may write them from there.
    const std::vector<BYTE>* Find(const CSource& source);
    // The bytes are moved in and kept where the save may write them from
    // until EndSave; null, with bytes left as they are, when they are not
    // kept (no save runs, or the save took this data source's block).
    const std::vector<BYTE>* Keep(const CSource& source, std::vector<BYTE>& bytes);

private:
    struct CBlock {
        CSource source;
        std::vector<BYTE> bytes;
        long long nTakenNs = 0;
        bool bWritten = false;
    };

    std::unordered_map<const CBaseDataSrc*, CBlock> m_blocks;
    BOOL m_bSaving = FALSE;
    BOOL m_bKnown = FALSE;
    // The count of notes naming no data source when the kept blocks were
    // taken, and when the running save began.
    unsigned long long m_nUnattributed = 0;
    unsigned long long m_nUnattributedAtBegin = 0;
};
