// Stand-ins for the 750 flow computation until it is written: no flow or
// volume parameter is set up, and nothing is computed or written.
#include "drivers/instruments/isco/CISCO6700ParmSrc.h"

#include "core/ProgramPaths.h"

void CISCO6700ParmSrc::SetupFlowParms(CDWordArray& /*nids*/)
{
    m_FlowIndexes.fill(-1);
    GetConfig().m_bFlowComputation = 0;
}

int CISCO6700ParmSrc::ProcessFlowFiles(CSampleLogStorage* /*pStorage*/, LPCTSTR /*projectPath*/,
                                       CBaseDataSrc* /*pDataSrc*/)
{
    return 1;
}

int CISCO6700ParmSrc::ProcessFlowQueues() { return 1; }

double CISCO6700ParmSrc::RoundPipeFlow(double /*dLevel*/, double /*dVelocity*/, double /*dRadius*/) { return 0.0; }

double CISCO6700ParmSrc::PowerLawFlow(double /*dLevel*/) { return 0.0; }

CString CISCO6700ParmSrc::GetFlowFilePath(int nFile, BOOL /*bMustExist*/) const
{
    static const char* const names[kFlowFileCount] = {"~ISCO750Vel.raw", "~ISCO750Lev.raw", "~ISCOLev.raw"};
    return MakeTempFilePath(names[nFile]);
}

void CISCO6700ParmSrc::DeleteFlowFiles() {}

BOOL CISCO6700ParmSrc::OpenFlowFilesForAppend() { return FALSE; }

void CISCO6700ParmSrc::AppendFlowSample(int /*nParm*/, const CTimeStampData& /*sample*/) {}

void CISCO6700ParmSrc::CloseFlowFiles() {}
