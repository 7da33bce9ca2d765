// The main frame's Advanced > Sensor Interface commands: the StageMax,
// APG DO-500 and camera programming sheets, each behind the supervisor
// gate, run modally on the handler's stack.

#include "shell/CMainFrame.h"

#include "programming/sensor/CSensorProgSht.h"

namespace {

// The sheet of type T, after the gate the command's entry in the
// supervisor tool table asks for.
template <class T>
void RunSensorSheet(CMainFrame& frame, UINT nID)
{
    BOOL bReachesDevices = TRUE;
    frame.IsSupervisorTool(nID, &bReachesDevices);
    if (!frame.PassSupervisorGate(bReachesDevices))
        return;
    T sheet(&frame);
    sheet.DoModal();
}

} // namespace

void CMainFrame::OnStageMaxSetup()
{
    RunSensorSheet<CStageMaxProgSht>(*this, ID_STAGEMAX_SETUP);
}

void CMainFrame::OnAPGSetup()
{
    RunSensorSheet<CAPGProgSht>(*this, ID_APG_SETUP);
}

void CMainFrame::OnCameraSetup()
{
    RunSensorSheet<CCameraProgSht>(*this, ID_CAMERA_SETUP);
}
