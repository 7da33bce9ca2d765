#pragma once
// Page 2 of the code update wizard: Next runs the update (RunCodeUpdate)
// against the logger that page 1 chose, with the newest container, and
// shows its stages and the image's progress. Next never leaves the page:
// after the run the wizard can only be closed. Cancel during the run stops
// it at its next step; the wizard closes once the run has returned.

#include "platform/ui/CCommonCtrls.h"
#include "platform/ui/CPropertySheet.h"
#include "programming/firmware/CodeUpdateHost.h"

class CCodeUpdateSht;

class CCodeUpdatePg2 : public CPropertyPage, public CCodeUpdateHost {
    DECLARE_DYNAMIC(CCodeUpdatePg2)
public:
    static constexpr UINT IDD = 313;
    static constexpr int IDC_PROGRESS1 = 2316;
    static constexpr int IDC_HEX_LABEL = 2317;
    static constexpr int IDC_STATUS1 = 2318;
    static constexpr int IDC_HEX_FILES = 2319;
    static constexpr int IDC_STATUS2 = 2320;
    static constexpr int IDC_PROGRESS2 = 2321;
    static constexpr int IDC_BEGIN_TEXT = 2328;

    CCodeUpdatePg2();

    BOOL IsBusy() const { return m_bBusy; }
    DWORD GetCpuSignature() const { return m_dwCpuSignature; }

    // CImageProgramView / CCodeUpdateHost
    BOOL IsCancelled() override { return m_bCancel; }
    void SetStatusLine(int nLine, LPCTSTR text) override;
    void ShowStatusLine(int nLine) override;
    void ShowProgress(int nBar) override;
    void SetProgressRange(int nBar, LONGLONG range) override;
    void SetProgressPos(int nBar, LONGLONG pos) override;
    void SetStageRange(int nLower, int nUpper, int nStep) override;
    void StepStage() override;
    void ResetCancel() override { m_bCancel = FALSE; }
    void SetBusy(BOOL bBusy) override { m_bBusy = bBusy; }
    void SetCpuSignature(DWORD signature) override { m_dwCpuSignature = signature; }
    CPelkParmSrc* GetParmSrc() override;
    const CCommPortInfo& GetConnPortInfo() override;
    BOOL ConnectCodeUpdateDevice(BOOL bOpen) override;
    BOOL AskOverrideCode(CString& code) override;

protected:
    BOOL OnInitDialog() override;
    BOOL OnSetActive() override;
    LRESULT OnWizardNext() override;
    BOOL OnQueryCancel() override;

private:
    CCodeUpdateSht* GetCodeUpdateSheet() const;
    CProgressCtrl* Bar(int nBar) { return nBar == BAR1 ? &m_progress1 : &m_progress2; }
    void ShowItem(int nID, BOOL bShow);
    void RunUpdate(const CString& path);
    void EndState();

    CProgressCtrl m_progress1;
    CProgressCtrl m_progress2;
    BOOL m_bBusy = FALSE;
    BOOL m_bCancel = FALSE;
    BOOL m_bConnected = FALSE;
    BOOL m_bCloseWhenDone = FALSE;
    DWORD m_dwCpuSignature = 0;
};
