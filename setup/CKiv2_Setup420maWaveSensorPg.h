#pragma once
// The page of the 4-20 mA wave gauge sheet: the analog sensor page over a
// fixed parameter list. Add, Remove and the moves stay disabled; the fields
// belong to the first parameter only, and on Finish every later parameter
// takes the first one's input. An input the other sensors hold is refused
// for the first parameter and only noted in the diagnostic output for the
// later ones, which share it by design.

#include "setup/CKiv2_SetupDumbSensorPg.h"

class CKiv2_Setup420maWaveSensorPg : public CKiv2_SetupDumbSensorPg {
    DECLARE_DYNAMIC(CKiv2_Setup420maWaveSensorPg)
public:
    static constexpr UINT IDS_TITLE = 63078;
    static constexpr UINT IDS_SUBTITLE = 63079;

    CKiv2_Setup420maWaveSensorPg();

protected:
    void AdjustNewParms() override {}
    void ShowParmSettings(CKiv_DevParm& parm) override;
    BOOL StoreParmSettings(CKiv_DevParm& parm) override;
    void UpdateLayout() override;
    BOOL CheckPageOnFinish() override;
    void OnParmStored(CKiv_DevParm& parm) override { (void)parm; }
    bool ListButtonsAllowed() const override { return false; }
    bool SettingsFollowSelection(int nIndex) const override { return nIndex == 0; }
    bool IsPageSensor(const CKiv_DevLibNode& entry) const override;
    bool OffersConnection(int nConnType, int nDevType) const override;
    BOOL ReportTakenInput(int nParmIndex, const CString& channelName) override;
    const char* SourceName() const override { return "kiv2_setup420mawavesensorpg"; }
    int TestKind() const override;
    void PrepareTestEntry() override { ShareFirstInput(); }

private:
    // The gauge's parameters are read from one input: every later one takes
    // the first one's.
    void ShareFirstInput();
};
