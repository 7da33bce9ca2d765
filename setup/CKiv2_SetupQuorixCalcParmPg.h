#pragma once
// The page of a calculated parameter the program computes from parameters
// of the same logger: a blend from a flow file, velocity from two or three
// components, a turbidity polynomial, an average, a copy, dissolved oxygen
// from an oxygen sensor, turbidity or chlorophyll from dark counts and
// scale. The kind is the working node's device NID; its arguments hold the
// chosen parameters' indexes, the coefficients and the file.
//
// Finish writes the result unit and the arguments, and sets the device
// address to 0, only when every check passed.

#include "setup/CKiv2_SetupCalcParmBasePg.h"

#include <vector>

class CKiv2_SetupQuorixCalcParmPg : public CKiv2_SetupCalcParmBasePg {
    DECLARE_DYNAMIC(CKiv2_SetupQuorixCalcParmPg)
public:
    enum { IDD = 23243 };
    static constexpr UINT IDS_TITLE = 63067;
    static constexpr UINT IDS_SUBTITLE = 63068;
    static constexpr int kInputLabelIDs[4] = {2220, 2222, 2224, 2221};
    static constexpr int kInputIDs[4] = {2620, 2621, 2622, 2623};
    static constexpr int IDC_FILE_LABEL = 2223;
    static constexpr int IDC_FILE = 2719;
    static constexpr int IDC_BROWSE = 1210;
    static constexpr int kCoeffLabelIDs[6] = {2225, 2226, 2227, 2228, 2229, 2230};
    static constexpr int kCoeffEditIDs[6] = {2720, 2721, 2722, 2723, 2724, 2725};

    CKiv2_SetupQuorixCalcParmPg();

    CString m_strFile;
    // The group names of the four chosen inputs, used in the questions.
    CString m_strInputName[4];

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    BOOL OnWizardFinish() override;

    BOOL LoadArgs();
    void UpdateInputNames();
    BOOL Validate();

    afx_msg void OnSelChangeInput();
    afx_msg void OnBrowse();
    DECLARE_MESSAGE_MAP()

private:
    // One argument Finish writes once every check has passed.
    struct ArgWrite {
        int nArg;
        bool bText;
        float fValue;
        CString text;
    };

    BOOL CheckInputs(int* pIndexes);
    BOOL AskKindQuestions(const int* pIndexes);
    BOOL CheckArgCount();
    BOOL CollectWrites(const int* pIndexes, std::vector<ArgWrite>& writes);
    BOOL AddWrite(std::vector<ArgWrite>& writes, ArgWrite write);
    BOOL ShowInput(int nInput, int nArg);
    void HideInput(int nInput);
    BOOL ShowFile(int nArg);
    BOOL ShowCoefficients();
};
