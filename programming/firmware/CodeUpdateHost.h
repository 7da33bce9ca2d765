#pragma once
// What the logger code-update sequence needs of the wizard page that runs
// it: the status lines and progress bars (through CImageProgramView), the
// cancel and busy flags, the link to the logger and the port settings the
// connection page chose, the CPU signature member, and the override-code
// question.

#include "comm/CImageProgrammer.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CCommPortInfo;
class CPelkParmSrc;

class CCodeUpdateHost : public CImageProgramView {
public:
    // The first progress bar: range, step size, one step.
    virtual void SetStageRange(int nLower, int nUpper, int nStep) = 0;
    virtual void StepStage() = 0;

    virtual void ResetCancel() = 0;
    virtual void SetBusy(BOOL bBusy) = 0;
    virtual void SetCpuSignature(DWORD signature) = 0;

    virtual CPelkParmSrc* GetParmSrc() = 0;
    // The port settings of the connection page, put back after the boot
    // loader's.
    virtual const CCommPortInfo& GetConnPortInfo() = 0;
    virtual BOOL ConnectCodeUpdateDevice(BOOL bOpen) = 0;

    // The override dialog: TRUE with the typed code when the user chose
    // "Override".
    virtual BOOL AskOverrideCode(CString& code) = 0;
};
