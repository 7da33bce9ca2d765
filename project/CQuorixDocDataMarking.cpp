#include "project/CQuorixDoc.h"

#include "datasrc/CBaseDataSrc.h"

void CQuorixDoc::OnDataMarking()
{
    const BOOL bWasPaused = m_bPauseAutoInterrogation;
    m_bPauseAutoInterrogation = TRUE;
    for (int i = 0; i < GetDataSrcCount(); ++i) {
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i)) {
            pDataSrc->SaveDisplayNIDs();
            pDataSrc->ResetDisplayNIDs();
        }
    }
    GetProjectServices().RunDataMarking(*this);
    for (int i = 0; i < GetDataSrcCount(); ++i)
        if (CBaseDataSrc* pDataSrc = GetDataSrc(i))
            pDataSrc->RestoreDisplayNIDs();
    m_bPauseAutoInterrogation = bWasPaused;
}
