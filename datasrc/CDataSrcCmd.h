#pragma once
// One device command queued on a data source, waiting for the next
// interrogation of its device: it runs on the connection the interrogation
// opens, just before or just after the logged data are read. The one kind
// carried out sets the log and sample intervals of a logger; a command that
// fails stays queued and is tried again at later interrogations until its
// retries are used up.
//
// Archive form, version 1: version, kind, run-when, state, retries,
// failures (32-bit each), queued-at time (32 bits), then the spare list,
// the arguments (DWORD-array records) and the text arguments (a
// string-array record). An unknown version or a record cut short raises
// CArchiveException and leaves the command as it was.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

class CBaseDataSrc;
class CKorvaneConfig;
class CProgressDisplay;

class CDataSrcCmd : public CObject {
    DECLARE_SERIAL(CDataSrcCmd)
public:
    static constexpr int kRecordVersion = 1;

    enum Kind : int {
        kKindNone = 0,
        kKindSetLogInterval = 1,
        // Kinds up to this are accepted when a command is set; only the
        // interval command is ever carried out.
        kKindLast = 3,
    };
    enum RunWhen : int { kRunBefore = 0, kRunAfter = 1 };
    enum State : int { kStateNone = 0, kStatePending = 1, kStateDone = 2, kStateFailed = 3 };
    // What an argument read past the end of the arguments gives.
    static constexpr DWORD kNoArg = 999999;
    // The pause after a failed attempt of an execution.
    static constexpr DWORD kRetryPauseMs = 1345;

    CDataSrcCmd() = default;

    CDataSrcCmd(const CDataSrcCmd&) = delete;
    CDataSrcCmd& operator=(const CDataSrcCmd&) = delete;

    void Serialize(CArchive& ar) override;

    // Every field back to its default, the lists emptied.
    void Reset();
    // Resets the command, then sets it from the kind and the list: list[0]
    // is the run-when value, list[1] the retries, the rest the arguments;
    // the command becomes pending, queued now. FALSE, the command left
    // reset, when the kind is outside 0..3, the list holds fewer than two
    // values or the retries are 0. Kind 0 is accepted and leaves the
    // command reset, never active.
    BOOL SetCommand(int nKind, const CDWordArray& list);

    // A kind other than 0 that is pending, or that failed fewer times than
    // its retries.
    BOOL IsActive() const;
    BOOL IsLogIntvCmd() const { return m_nKind == kKindSetLogInterval; }

    // Carries the command out on the data source's device; nonzero on
    // success. Only an active interval command with an argument runs: any
    // other returns 0 and changes nothing.
    BOOL Execute(CBaseDataSrc& dataSrc);

    int GetKind() const { return m_nKind; }
    int GetRunWhen() const { return m_nRunWhen; }
    void SetRunWhen(int nRunWhen) { m_nRunWhen = nRunWhen; }
    int GetState() const { return m_nState; }
    // The most attempts of one execution, and the most failed executions.
    int GetRetry() const { return m_nRetries; }
    void SetRetry(int nRetries) { m_nRetries = nRetries; }
    int GetFailures() const { return m_nFailures; }
    CTime GetQueuedAt() const { return m_QueuedAt; }
    int GetArgCount() const { return m_Args.GetSize(); }
    // kNoArg past the end.
    DWORD GetArg(int nIndex) const;
    // FALSE, changing nothing, when the index is outside the arguments.
    BOOL SetArg(int nIndex, DWORD dwValue);
    const CDWordArray& GetSpareList() const { return m_Spare; }
    const CStringArray& GetTextArgs() const { return m_TextArgs; }

private:
    void StoreRecord(CArchive& ar);
    void LoadRecord(CArchive& ar);
    void TakeFields(CDataSrcCmd& other);

    // ---- execution of the interval command
    // A copy of the device's logger configuration with both intervals set
    // to the argument and no one-time request; null when the device has no
    // logger configuration.
    std::unique_ptr<CKorvaneConfig> MakeIntervalConfig(CBaseDataSrc& dataSrc) const;
    // Up to retries attempts of the configuration write, each failed one
    // followed by the pause; a Cancel in the box or a close of the program
    // ends them.
    BOOL WriteWithRetries(CBaseDataSrc& dataSrc, CKorvaneConfig& config, CProgressDisplay* pBox) const;
    BOOL RecordOutcome(BOOL bResult);

    int m_nKind = kKindNone;
    int m_nRunWhen = kRunBefore;
    int m_nState = kStateNone;
    int m_nRetries = 0;
    int m_nFailures = 0;
    CTime m_QueuedAt{0};
    CDWordArray m_Spare;
    CDWordArray m_Args;
    CStringArray m_TextArgs;
};
