#include "programming/logger/PelkPageHelpers.h"

#include "comm/CCommOrra.h"
#include "platform/afx/CTime.h"
#include "programming/logger/CPromptUnlockCodeDlg.h"
#include "settings/CAppProfile.h"
#include "settings/PelkUnlockCode.h"
#include "settings/SettingsServices.h"

namespace pelkpages {

void ConfirmUnlockCode(CWnd* pParent, int& bFactoryReset)
{
    CPromptUnlockCodeDlg dlg(pParent);
    if (dlg.DoModal() != IDOK) {
        bFactoryReset = 0;
        return;
    }
    if (!IsPelkUnlockCode(dlg.m_strCode)) {
        Fail("Incorrect unlock code.");
        bFactoryReset = 0;
    }
}

BOOL SyncLoggerClock(CCommOrra& comm, int nAddr, CString& shown)
{
    if (!Twice([&] { return comm.SyncClockToPC(nAddr); }))
        return Fail("Fail synchronized time.");
    CTime time;
    if (!Twice([&] { return comm.ReadClock(time, nAddr); }))
        return FALSE;
    shown = time.Format(GetAppProfile().m_strTimeFormat);
    return TRUE;
}

} // namespace pelkpages
