#pragma once
// The argument records of device operations, built by the caller for one
// operation and destroyed after it: creating a device (with the parameter
// properties its driver detects) and interrogating one. Pointers in them are
// borrowed for the duration of the call.

#include "core/CMyArrays.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

class CBaseDataSrc;
class CCommOption;
class CCommPortInfo;
class CKiv_DevLibNode;

// One parameter detected or chosen for a new device.
class CParmProp {
public:
    DWORD m_dwNID = 0;
    // Set by the detecting driver; 0 when the parameter came from a NID list.
    int m_nFlag = 0;
    int m_bSelected = 1;
};

class CParmPropPtrArray : public CPtrArray {
public:
    CParmPropPtrArray() = default;
    ~CParmPropPtrArray() override;

    CParmProp* GetAt(int nIndex) const { return static_cast<CParmProp*>(CPtrArray::GetAt(nIndex)); }
    int Add(CParmProp* pProp) { return CPtrArray::Add(pProp); }

    // Deletes every record, last first, and empties the array.
    void RemoveAll();
    // Copies of the other's records, in order.
    CParmPropPtrArray* CopyFrom(const CParmPropPtrArray& other);
    // Every record's NID, in order; returns the count.
    int GetNIDs(CDWordArray& nids) const;
    // The NIDs of the selected records; returns the count of all records.
    int GetSelectedNIDs(CDWordArray& nids) const;
};

class CCreateDevContext : public CObject {
public:
    CCreateDevContext();
    ~CCreateDevContext() override;

    CCreateDevContext(const CCreateDevContext&) = delete;
    CCreateDevContext& operator=(const CCreateDevContext&) = delete;

    // Deletes the parameter properties, empties the text and sets every
    // number and pointer to its start value; the NID list stays.
    void Reset();

    int m_nAux1 = 0;
    DWORD m_dwDevNID = 0;
    CMyDWordArray m_ParmNIDs;
    CParmPropPtrArray m_ParmProps;
    CCommPortInfo* m_pPortInfo = nullptr;
    CCommOption* m_pCommOption = nullptr;
    int m_nUniqueID = 0;
    int m_nDevAddr = 0;
    CBaseDataSrc* m_pDataSrc = nullptr;
    // The configuration the creating page chose, of whatever kind the device
    // family takes (a logger's sensor list, a smart sensor's configuration);
    // the family downcasts it to its own kind. Not owned; may be null.
    CObject* m_pDevConfig = nullptr;
    CString m_strName;
    // The sample and log interval, in seconds, chosen for the new device.
    int m_nIntervalSec = 0;
    int m_nAux3 = 0;
    // When set, the driver takes m_ParmNIDs instead of asking the device.
    int m_bCtxParmList = 0;
    int m_nAux5 = 0;
    int m_bCtxParmList2 = 0;
    CKiv_DevLibNode* m_pLibNode = nullptr;
    int m_nAux7 = 1;
    int m_nAux8 = -1;
    // Set when the creation that failed has told the user why, so that a
    // caller does not say it once more.
    BOOL m_bFailureShown = FALSE;
};

class CQPRDocMsgDlg;
class CCommBase;
class CProgressDisplay;
// The data storage as the parameter sources log into it.
class CSampleLogStorage;
// The project database as the parameter sources post samples into it.
class CSampleDatabase;
class CTimeStampData;

// The project document as a driver sees it in client mode: the latest
// samples of a device come from the serving copy instead of the device.
class CServerDataRequester {
public:
    virtual ~CServerDataRequester() = default;
    virtual BOOL IsClientMode() const = 0;
    // Fills up to nCapacity samples, one per parameter of the data source;
    // 0 on success, else the request's failure code. nCount gets the
    // number the server announced.
    virtual int RequestDevDataByType(int& nCount, CTimeStampData* pSamples, int nCapacity, CBaseDataSrc* pDataSrc) = 0;
};

class CInterogateDevContext : public CObject {
public:
    // Bits of the flag word: requests set by the caller (sampling,
    // logging), what the data source's schedules found due, and a forced
    // interrogation.
    enum : int {
        kSampleRequested = 1,
        kLogRequested = 2,
        kSampleDue = 4,
        kLogDue = 8,
        kForcedInterrogation = 16,
        kInterrogationDue = 32,
    };

    CInterogateDevContext() = default;

    // Whether the flag word asks for a poll-and-log.
    BOOL IsPollNLog() const { return (m_nFlags & (kLogDue | kLogRequested)) != 0; }

    int m_nFlags = 0;
    // Set when the user started the operation.
    int m_bManual = 0;
    // Set when the interrogation is to upload the device's log, not only
    // store what an earlier upload left.
    int m_bUpload = 0;
    // The time a poll stands for, written by the data source.
    CTime m_SampleTime;

    CBaseDataSrc* m_pDataSrc = nullptr;
    CSampleLogStorage* m_pDataStorage = nullptr;
    LPCTSTR m_pszProject = nullptr;
    CQPRDocMsgDlg* m_pMsgDlg = nullptr;
    int m_nArg1 = 0;
    int m_nAux1 = 0;
    CTime m_From;
    CTime m_To;
    int m_nArg2 = 0;
    int m_nGroup = 0;
    void* m_pDataSrcSettings = nullptr;
    CSampleDatabase* m_pDatabase = nullptr;
    int m_nAux2 = 0;
    int m_nAux3 = 0;
    // The progress display of the status window the operation reports in;
    // null without one.
    CProgressDisplay* m_pStatusWnd = nullptr;
    // In a group interrogation (m_nGroup 1): the communication object of
    // the group's first device, on which the shared hops are open.
    CCommBase* m_pGroupComm = nullptr;
    // The project document of the operation; null when none takes part.
    CServerDataRequester* m_pProjectDoc = nullptr;
};
