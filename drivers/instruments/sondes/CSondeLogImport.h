#pragma once
// Brings the logged records of a PC6000 file (CPC6File) into a sonde
// source's parameters, either into their log queues (the unattended upload
// and the user import) or straight into the data storage, the replication
// file and the project database (the interrogation and the file import).
//
// Each parameter's value comes from the record's channel values through a
// calculation (CCalcParm) made from the channels' parameter codes: a copy,
// a unit conversion or a formula, or none, which gives no data. The
// calculations live in the source (CBaseParmSrc::GetCalcParms) and are made
// once, when that list is empty; a file whose channels differ from the
// ones they were made from makes them again, because a calculation reads
// its inputs by channel position.
//
// Both directions work record by record and leave the cause of a stop in
// the source's last error: 11 a full log queue (the queue read resumes at
// that record), 16 the storage would not open, 17 a sample would not be
// appended, 18 (or the caller's code) a parameter without log queue,
// PARMSRC_IMPORT_OPEN a file that does not open as a PC6000 file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseParmSrc;
class CInterogateDevContext;
class CPC6File;
class CTimeStampData;

class CSondeLogImport {
public:
    // nNoQueueError: the last error a parameter without log queue sets;
    // calcChannels: the channels' NIDs the source's calculations were made
    // from, kept by the source between imports.
    CSondeLogImport(CBaseParmSrc& source, CDWordArray& calcChannels, int nNoQueueError);

    // Pushes one sample per parameter of every record from nNextRecord on
    // whose time is later than lastSample; lastSample follows the pushes and
    // nNextRecord the records, so that a stop at a full queue resumes with
    // the record it stopped in. The result of the last push: FALSE with
    // last error 0 when nothing was newer.
    BOOL ImportToLogQueues(LPCTSTR path, CTime& lastSample, int& nNextRecord);

    // Appends to each parameter's data file the records later than the
    // parameter's last stored time, with their replication entries and
    // database rows; older records are skipped with a diagnostic line. The
    // result of the last append: FALSE with last error 0 when nothing was
    // newer.
    BOOL StoreFile(LPCTSTR path, CInterogateDevContext& context);

    // The time of a logged record: its count of seconds since 1 March 1984
    // of the sonde's wall clock, in local time.
    static CTime RecordTime(const BYTE* pRecord);

private:
    // Opens the file, clears the source's last error and makes the
    // calculations when needed; FALSE with last error PARMSRC_IMPORT_OPEN and
    // a diagnostic line when the file is not a readable PC6000 file.
    BOOL OpenFile(CPC6File& file, LPCTSTR path);
    void BuildCalcInputs(const CPC6File& file);
    // Parameter nParm's sample of the record at the time.
    void MakeSample(const CPC6File& file, const BYTE* pRecord, int nParm, CTime time, CTimeStampData& sample) const;
    // The record, or null with the stop reported and last error
    // PARMSRC_NO_RECORD.
    const BYTE* ReadRecord(CPC6File& file, long nIndex);
    // Whether every parameter's queue has room; otherwise the last error says
    // why not.
    BOOL QueuesHaveRoom();

    CBaseParmSrc& m_source;
    CDWordArray& m_CalcChannels;
    const int m_nNoQueueError;
};
