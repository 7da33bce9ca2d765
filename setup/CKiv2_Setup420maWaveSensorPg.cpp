#include "setup/CKiv2_Setup420maWaveSensorPg.h"

#include "core/CDebugObj.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/DevLibCodes.h"
#include "model/PelkConnectionTest.h"
#include "setup/CKiv2_Setup420maWaveSensorSht.h"

IMPLEMENT_DYNAMIC(CKiv2_Setup420maWaveSensorPg, CKiv2_SetupDumbSensorPg)

CKiv2_Setup420maWaveSensorPg::CKiv2_Setup420maWaveSensorPg()
    : CKiv2_SetupDumbSensorPg(IDS_TITLE, IDS_SUBTITLE, RUNTIME_CLASS(CKiv2_Setup420maWaveSensorSht))
{
}

bool CKiv2_Setup420maWaveSensorPg::IsPageSensor(const CKiv_DevLibNode& entry) const
{
    return entry.m_nType == DEVTYPE_420MAWAVE;
}

bool CKiv2_Setup420maWaveSensorPg::OffersConnection(int nConnType, int nDevType) const
{
    (void)nDevType;
    return nConnType == DEVCONN_SE || nConnType == DEVCONN_DE || nConnType == DEVCONN_ANALOG;
}

void CKiv2_Setup420maWaveSensorPg::ShowParmSettings(CKiv_DevParm& parm)
{
    if (IsAnalogChannelConn())
        CKiv2_SetupDumbSensorPg::ShowParmSettings(parm);
}

BOOL CKiv2_Setup420maWaveSensorPg::StoreParmSettings(CKiv_DevParm& parm)
{
    return IsAnalogChannelConn() ? CKiv2_SetupDumbSensorPg::StoreParmSettings(parm) : TRUE;
}

void CKiv2_Setup420maWaveSensorPg::UpdateLayout()
{
    if (IsAnalogChannelConn()) {
        CKiv2_SetupDumbSensorPg::UpdateLayout();
        return;
    }
    HideDetailControls();
}

void CKiv2_Setup420maWaveSensorPg::ShareFirstInput()
{
    CKiv_DevParmArray& parms = WorkLib()->m_DefParmList;
    if (IsAnalogChannelConn() && parms.GetSize() > 0) {
        for (int i = 1; i < parms.GetSize(); ++i)
            parms.GetAt(i)->m_nDevAddr = parms.GetAt(0)->m_nDevAddr;
    }
}

BOOL CKiv2_Setup420maWaveSensorPg::CheckPageOnFinish()
{
    ShareFirstInput();
    return CKiv2_SetupDumbSensorPg::CheckPageOnFinish();
}

BOOL CKiv2_Setup420maWaveSensorPg::ReportTakenInput(int nParmIndex, const CString& channelName)
{
    if (nParmIndex == 0)
        return CKiv2_SetupDumbSensorPg::ReportTakenInput(nParmIndex, channelName);
    CString text;
    text.Format("Chanel '%s' is not free.", channelName.GetString());
    GetDebugObj().DiagLine(text);
    return TRUE;
}

int CKiv2_Setup420maWaveSensorPg::TestKind() const
{
    return IsAnalogChannelConn() ? CPelkConnectionTest::KIND_ANALOG : -1;
}
