#include "programming/hoistrel/CHoistrelProfilingPg.h"

#include "comm/CCommOrra.h"
#include "platform/ui/AfxMessageBox.h"
#include "programming/hoistrel/CHoistrelProgSheet.h"

namespace {

constexpr const char* kAskWriteProfiler = "Do you want to write the profiler winch configuration to the Pelk?";
constexpr const char* kFailWriteProfiler = "Fail to write the profiler winch configuration to the Pelk.";
constexpr const char* kWroteProfiler = "The profiler Winch configuration has been successfully written to the Pelk.";

} // namespace

IMPLEMENT_DYNAMIC(CHoistrelProfilingPg, CHoistrelBasePg)

CHoistrelProfilingPg::CHoistrelProfilingPg(UINT nIDTemplate, UINT nIDCaption) : CHoistrelBasePg(nIDTemplate, nIDCaption)
{
}

HoistrelProfilerRecord& CHoistrelProfilingPg::Record()
{
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->m_profilerRecord : m_config;
}

BOOL CHoistrelProfilingPg::RecordRead()
{
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    return pSheet != nullptr ? pSheet->m_bProfilerRecordRead : m_bOwnRecordRead;
}

BOOL CHoistrelProfilingPg::Put(HoistrelProfilerRecord& record, int offset, BOOL bWord,
                               const hoistrel::FieldValue& value, BOOL bReport)
{
    if (!value.ok()) {
        if (bReport)
            AfxMessageBox(value.error, MB_OK | MB_ICONEXCLAMATION);
        return FALSE;
    }
    if (bWord)
        record.SetWord(offset, value.value);
    else
        record.SetByte(offset, value.value);
    return TRUE;
}

void CHoistrelProfilingPg::MarkModified(BOOL bModified)
{
    SetModified(bModified);
    m_bModified = bModified ? 1 : 0;
}

void CHoistrelProfilingPg::ShowFields()
{
    m_bShowing = TRUE;
    UpdateData(FALSE);
    m_bShowing = FALSE;
}

BOOL CHoistrelProfilingPg::IsConfigChanged()
{
    // Before the first read there is nothing to compare with.
    if (!RecordRead())
        return FALSE;
    HoistrelProfilerRecord stored = Record();
    if (!StoreFields(stored, FALSE))
        return TRUE;
    return stored != Record() ? TRUE : FALSE;
}

BOOL CHoistrelProfilingPg::SyncConfig(BOOL bSaveAndValidate)
{
    if (!bSaveAndValidate) {
        LoadFields(Record());
        ShowFields();
        return TRUE;
    }
    if (!UpdateData(TRUE))
        return FALSE;
    if (IsConfigChanged())
        MarkModified(TRUE);
    return TRUE;
}

void CHoistrelProfilingPg::OnConfigEdit()
{
    if (m_bShowing || GetSafeHwnd() == nullptr)
        return;
    const BOOL bRead = ReadEditsQuietly();
    MarkModified(!bRead || IsConfigChanged());
}

BOOL CHoistrelProfilingPg::ReadConfig()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return FALSE;
    HoistrelProfilerRecord record;
    if (!pComm->RdProfilerCfg(record.bytes.data(), DevAddr()))
        return FALSE;
    Record() = record;
    if (CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this))
        pSheet->m_bProfilerRecordRead = TRUE;
    m_bOwnRecordRead = TRUE;
    // Only this page shows the record: the other page keeps what its user
    // is typing.
    SyncConfig(FALSE);
    return TRUE;
}

BOOL CHoistrelProfilingPg::WriteConfig()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr || !RecordRead())
        return FALSE;
    HoistrelProfilerRecord record;
    CHoistrelProgSheet* pSheet = CHoistrelProgSheet::FromPage(this);
    if (pSheet != nullptr) {
        if (!pSheet->BuildProfilerRecord(record))
            return FALSE;
    } else {
        record = m_config;
        if (!StoreFields(record))
            return FALSE;
    }
    if (!pComm->WrProfilerCfg(record.bytes.data(), DevAddr()))
        return FALSE;
    Record() = record;
    if (pSheet != nullptr)
        pSheet->ProfilerRecordChanged(TRUE);
    else
        SyncConfig(FALSE);
    return TRUE;
}

BOOL CHoistrelProfilingPg::OnSetActive()
{
    m_nPendingCmd = 0;
    return ActivateWithRead([this](CProgressDisplay* pBox) {
        CheckLinkBase(pBox);
        m_bRefresh = 0;
        ReadConfig();
    });
}

BOOL CHoistrelProfilingPg::OnApply()
{
    if (!SyncConfig(TRUE))
        return FALSE;
    if (m_bModified) {
        if (AfxMessageBox(kAskWriteProfiler, MB_YESNO | MB_ICONQUESTION) == IDYES) {
            if (!WriteConfig()) {
                AfxMessageBox(kFailWriteProfiler, MB_OK | MB_ICONEXCLAMATION);
                return FALSE;
            }
            AfxMessageBox(kWroteProfiler, MB_OK | MB_ICONINFORMATION);
        }
        MarkModified(FALSE);
    }
    return CHoistrelBasePg::OnApply();
}

void CHoistrelProfilingPg::OnSheetTimer()
{
    const int nCmd = TakePendingCmd();
    switch (nCmd) {
    case 0:
        break;
    case CmdRefreshConfig:
        if (UpdateData(TRUE))
            ReadConfig();
        break;
    case CmdUpdatePelk:
        MarkModified(TRUE);
        OnApply();
        break;
    default:
        RunCommand(nCmd);
        break;
    }
}
