#pragma once
// Stores the records of one import exactly as the delimited-text import
// does: the duplicate test against each parameter's last stored time, the
// append, the replication entry, the SQL text, the alert log and the
// counters. Every import format reads its records into the import context
// and hands them here one at a time:
//
//   CImportRecordStore store(*this, ctx, FALSE);
//   store.Begin();
//   while (GetLastError() == 0 && <read a record into ctx.m_Values / ctx.m_RecordTime>)
//       store.StoreRecord();
//   return store.Finish();
//
// A value is stored when its parameter holds nothing at or after the
// record's time; otherwise it counts as a duplicate. The replication entry
// and the SQL statement of a record carry the values the record stored and
// are written whenever it stored one, also when other values of the record
// were duplicates; a delimited replication line leaves their cells empty.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

#include "core/CTimeStampData.h"

#include <memory>
#include <optional>
#include <vector>

class CGenImportParmSrc;
class CImportDevContext;
class CInterogateDevContext;
class CSampleSetOutputs;

class CImportRecordStore {
public:
    // bApplyParmObjects: the data source's parameter objects set data flags,
    // translate the value and mark disabled parameters (the delimited-text
    // import); FALSE stores values as read (Aquadopp, ODBC, lab files).
    CImportRecordStore(CGenImportParmSrc& source, CImportDevContext& context, BOOL bApplyParmObjects);
    // Closes whatever is still open.
    ~CImportRecordStore();

    CImportRecordStore(const CImportRecordStore&) = delete;
    CImportRecordStore& operator=(const CImportRecordStore&) = delete;

    // Starts the import: the counters at 0, the replication settings read.
    // Call once before the first record.
    void Begin();
    // Stores context.m_Values at context.m_RecordTime as one record (the
    // first record opens the storage at its time); sets the source's last
    // error 16 / 17 on failure; counts the record.
    void StoreRecord();
    // Closes the storage files, prints "Num data parsed=%ld; num rec
    // successfully read=%ld; num duplicated data=%ld." and returns the
    // import's result: error 20 and 0 when nothing was stored and no record
    // was read, else the last append's result.
    int Finish();

    long GetStoredCount() const { return m_nStored; }
    long GetRecordCount() const { return m_nRecords; }
    long GetDuplicateCount() const { return m_nDuplicates; }

private:
    // The storage opened at the first record's time, with every parameter's
    // last stored time; FALSE (last error 16) when it does not open.
    BOOL OpenStorageAt(CTime time);
    // Value nValue of the record as it is to be stored.
    CTimeStampData PrepareSample(int nValue, CTime time) const;
    // Appends one value; TRUE, with the sample as stored, when it was.
    BOOL StoreValue(int nValue, CTime time, CTimeStampData& sample);
    // The record's replication entry and SQL statement, when it stored a
    // value: the stored values, and gaps where it stored none.
    void SendStored(CTime time, const std::vector<std::optional<CTimeStampData>>& stored);
    void CloseStorage();

    CGenImportParmSrc& m_source;
    CImportDevContext& m_context;
    BOOL m_bApplyParmObjects;
    // The same import as the sample logging path sees an interrogation:
    // what the replication entry and the SQL statement are built from.
    std::unique_ptr<CInterogateDevContext> m_pLogContext;
    BOOL m_bStorageOpen = FALSE;
    BOOL m_bLastAppend = FALSE;
    // Per parameter: the newest time stored, before or during the import.
    std::vector<LONG> m_lastTimes;
    long m_nStored = 0;
    long m_nRecords = 0;
    long m_nDuplicates = 0;
};
