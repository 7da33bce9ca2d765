#pragma once
// The base of the laboratory instruments whose result files the program
// fetches from the copy of the program that runs beside the instrument,
// through that copy's remote-access keyword port (CCommKeywordClient): the
// Inficon DOREVOR and CMS5000 (CInficonParmSrc) and the Sentex Scentograph
// (CSentexParmSrc). These sources store no samples: an interrogation files
// the fetched result files in the project's month folder. Detection finds
// the peer by its identity and gives the source one placeholder parameter
// (NID 0).
//
// With the configuration's run-local flag the instrument runs on this
// computer: no link is opened and the files are copied from fixed paths in
// the program folder (RunLocalPath).
//
// Project record: the base's record, a version word (2), the NID list, the
// pairings, then (from 2) the configuration; on loading every NID gets a
// sample queue, made before the configuration is read.

#include "drivers/instruments/base/CDeviceParmMap.h"
#include "drivers/instruments/lab/CLabResultConfig.h"
#include "drivers/base/CBaseParmSrc.h"

#include "platform/afx/CString.h"

#include <functional>
#include <memory>

class CCommKeywordClient;
class CInterogateDevContext;
class CProgressDisplay;

// The texts of a source that carry its class name.
struct LabResultTexts {
    LPCTSTR detectNullArgument; // detection without a context or configuration
    LPCTSTR detectNullPort;     // detection without a link
    LPCTSTR detectOpenFailure;  // detection after both opens failed
    LPCTSTR initNullPort;       // initializeIODevice without a link
};

class CLabResultParmSrc : public CBaseParmSrc {
public:
    static constexpr int kRecordVersion = 2;
    // A failed open is tried once more after this pause.
    static constexpr DWORD kOpenRetryPauseMs = 1500;
    // The peer's port is given this long after the open before the first
    // request, and between two file requests.
    static constexpr DWORD kRequestPauseMs = 1500;
    // Between two fetch rounds, for the peer to finish what it was doing.
    static constexpr DWORD kRoundPauseMs = 3000;
    static constexpr int kFetchRounds = 2;
    // The NID of the placeholder parameter a detected source has.
    static constexpr DWORD kPlaceholderNID = 0;

    ~CLabResultParmSrc() override;

    void Serialize(CArchive& ar) override;

    BOOL openCommChannel() override;
    BOOL closeCommChannel() override;
    BOOL isCommChannelOpen() override;
    BOOL buildDeviceParmList(const CDWordArray& nids, int nRingCapacity) override;
    BOOL detectDeviceParmList(CDWordArray& nids, CCreateDevContext* pContext) override;
    BOOL wrDeviceParmList() override { return TRUE; }
    BOOL initializeIODevice() override;
    CCommBase* getComm() override;

    CLabResultConfig& GetConfig() const { return *m_pConfig; }
    CDeviceParmMap& GetParmMap() { return m_Map; }
    BOOL IsRunLocal() const { return m_pConfig->m_bRunLocal != 0; }

    // Where a run-local source copies a result file from: the relative
    // path placed in the program folder.
    static CString RunLocalPath(LPCTSTR relativePath);

protected:
    CLabResultParmSrc(std::unique_ptr<CCommKeywordClient> pLink, std::unique_ptr<CLabResultConfig> pConfig,
                      const LabResultTexts& texts);

    CCommKeywordClient* GetKeywordLink() const { return m_pLink.get(); }

    // The interrogation's guard: FALSE when it is to end at once, with its
    // result in bResult (TRUE without parameters, FALSE when the pairings
    // do not match the NID list).
    BOOL CheckInterrogationParms(BOOL& bResult) const;
    // Opens the channel, once more after a pause when that fails.
    BOOL OpenChannelWithRetry();
    // Whether the user cancelled through the status window in use.
    BOOL IsUserCancelled();

    // The fetch rounds of an interrogation: at most kFetchRounds rounds,
    // each opening the channel and calling fetchMissing, which fetches
    // what earlier rounds did not bring and answers whether everything is
    // there now. The channel is closed afterwards. TRUE when everything
    // was fetched and the user did not cancel.
    BOOL RunFetchRounds(const std::function<BOOL()>& fetchMissing);

    // A temporary file of the program's temporary folder (made when
    // missing).
    static CString MakeFetchPath(LPCTSTR format, WORD wDeviceID);
    // Deletes an earlier fetch's file; FALSE when it is still there.
    static BOOL RemoveStaleFile(const CString& path);
    // The run-local fetch of one file: a copy into the temporary file.
    static BOOL CopyRunLocalFile(LPCTSTR relativePath, const CString& tempPath);

    CDeviceParmMap m_Map;

private:
    std::unique_ptr<CLabResultConfig> m_pConfig;
    std::unique_ptr<CCommKeywordClient> m_pLink;
    LabResultTexts m_texts;
};
