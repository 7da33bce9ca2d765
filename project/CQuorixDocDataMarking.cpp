#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

#include "platform/win/WinUser.h"

void CQuorixDoc::OnDataMarking()
{
    CProjectServices& services = GetProjectServices();
    if (!services.SaveAutoInterrogationPause(*this)) {
        DocMessageBox("Fail to save autointerrogation flag.", MB_OK);
        return;
    }
    if (!services.PauseAutoInterrogation(*this)) {
        DocMessageBox("Fail to pause autointerrogation.", MB_OK);
        return;
    }
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i)) {
            pDataSrc->SaveDisplayNIDs();
            pDataSrc->ResetDisplayNIDs();
        }
    }
    services.RunDataMarking(*this);
    for (int i = 0; i < GetDataSrcCount(); ++i)
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i))
            pDataSrc->RestoreDisplayNIDs();
    if (!services.RestoreAutoInterrogationPause(*this))
        DocMessageBox("Fail to restore autointerrogation flag.  Please check autointerrogation status.", MB_OK);
}
