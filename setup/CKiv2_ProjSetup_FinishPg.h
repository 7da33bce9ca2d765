#pragma once
// Step 6, the last page of the project setup wizard: the finished network
// in the Project Map, "&Program Pelk" for the maker's loggers, and a
// Finish that names every device still waiting to be programmed.
//
// Programming a logger binds its sensors to its channels first; a binding
// that fails stops there, so a logger is never programmed with channels
// that name the wrong sensors. The GOES output's decimal places chosen on
// the Output page are programmed with the rest of the GOES settings.

#include "setup/CKiv2_ProjSetup_BasePg.h"

class CBaseDataSrc;
class CKorvaneConfig;

// A device's display name with its device id, "Name[12]".
CString NodeNameWithID(CQuorixDoc& doc, const CKiv_DevNode& node);

class CKiv2_ProjSetup_FinishPg : public CKiv2_ProjSetup_BasePg {
    DECLARE_DYNAMIC(CKiv2_ProjSetup_FinishPg)
public:
    static constexpr PageLook kLook{373, 63011, 63012, 783, kKindAll, 1};
    static constexpr int IDC_PROGRAM = 2349;
    // The maker's logger family in the device library.
    static constexpr DWORD kFirstLoggerNID = 0x100001;
    static constexpr DWORD kLastLoggerNID = 0x1000FF;

    CKiv2_ProjSetup_FinishPg();

    static bool IsLoggerNID(DWORD dwNID) { return dwNID >= kFirstLoggerNID && dwNID <= kLastLoggerNID; }

    // Programs the logger selected in the Project Map with the settings of
    // its library entry; 1 when the logger took them.
    int ProgramSelectedLogger();

    BOOL OnSetActive() override;
    BOOL OnWizardFinish() override;

protected:
    BOOL OnInitDialog() override;
    afx_msg void OnProgram();
    afx_msg LRESULT OnFinishTreeSelChanged(WPARAM wParam, LPARAM lParam);
    DECLARE_MESSAGE_MAP()

private:
    // Enables Program for a logger item; -1 when the map and the project
    // disagree (after the message).
    LRESULT EnableProgramFor(const CKiv2_SiteTreeAddr& addr);
    // Each sensor of the logger node onto its channel, checked whole before
    // any channel changes; FALSE after the message.
    BOOL BindSensorsToChannels(const CKiv_DevNode& logger, CKorvaneConfig& config);
    BOOL ProgramLogger(const CKiv_DevNode& logger, CBaseDataSrc* pDataSrc);
    // The devices of the project that still wait to be programmed, joined
    // by "; "; FALSE when the project and its map disagree.
    BOOL CollectUnprogrammed(CString& names);
};
