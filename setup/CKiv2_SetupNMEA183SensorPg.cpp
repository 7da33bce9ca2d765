#include "setup/CKiv2_SetupNMEA183SensorPg.h"

#include "core/CDebugObj.h"
#include "core/ShellServices.h"
#include "model/CKiv_DevLibNode.h"
#include "model/DevLibCodes.h"
#include "platform/ui/AfxMessageBox.h"
#include "setup/CKiv2_SetupNMEA183SensorSht.h"

#include <iterator>
#include "setup/NMEA183ParmOrder.h"

IMPLEMENT_DYNCREATE(CKiv2_SetupNMEA183SensorPg, CKiv2_SetupSerialSensorPg)

namespace {

using Pg = CKiv2_SetupSerialSensorPg;

// Baud, frame, time-out (ms) and the sensor argument.
const SetupArgSlot kNMEA183Slots[] = {
    {2646, Pg::IDC_BAUD, true, false},
    {2647, Pg::IDC_FRAME, true, false},
    {2648, 2649, false, true},
    {2651, Pg::IDC_ARGUMENT, false, false},
};

const SerialSensorLayout kNMEA183Layout = {
    CKiv2_SetupNMEA183SensorPg::IDD,
    CKiv2_SetupNMEA183SensorPg::IDS_TITLE,
    DEVTYPE_NMEA183,
    "This is not a NMEA183 sensor.",
    "Fatal error: unrecognized NMEA183 sensor interface.  Only RS-232/RS-485 interface is supported.",
    CKiv2_SetupNMEA183SensorPg::IDC_SETTINGS_HEADER,
    "NMEA183 setting",
    "NMEA183 argument",
    kNMEA183Slots,
    true,
};

} // namespace

CKiv2_SetupNMEA183SensorPg::CKiv2_SetupNMEA183SensorPg()
    : CKiv2_SetupSerialSensorPg(kNMEA183Layout, RUNTIME_CLASS(CKiv2_SetupNMEA183SensorSht))
{
}


CString CKiv2_SetupNMEA183SensorPg::GetParmItemText(const CKiv_DevParm& parm) const
{
    return parm.m_strNMEA183Msg + " - " + parm.GetParmName();
}

BOOL CKiv2_SetupNMEA183SensorPg::OrderParmList(std::vector<CKiv_DevParm*>& parms)
{
    AfxMessageBox("To optmize data processing, the parameter list will be sorted so parameters from the same "
                  "NMEA183 message are placed next to each other.",
                  MB_OK | MB_ICONINFORMATION);
    CString error;
    if (OrderNMEA183Parms(parms, error))
        return TRUE;
    AfxMessageBox(error, MB_OK);
    return FALSE;
}

void CKiv2_SetupNMEA183SensorPg::OnParmListStored(const CKiv_DevLibNode& work)
{
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i) {
        const CKiv_DevParm* pParm = work.m_DefParmList.GetAt(i);
        CString line;
        line.Format("Parm %d (%s): %s.%d", i, CKiv_DevLibNode::GetParmLabel(pParm->m_dwNID).GetString(),
                    pParm->m_strNMEA183Msg.GetString(), pParm->m_nNMEA183Field);
        GetDebugObj().DiagLine(line);
    }
}
