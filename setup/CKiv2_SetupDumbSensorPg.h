#pragma once
// The page of the analog sensor sheet: a sensor wired to an input of the
// maker's logger (mV or mA on single-ended, differential or either kind of
// analog input, rain gauge or pulse counter, thermistor, the dissolved-
// oxygen input, battery voltage). Per parameter it edits the input and the
// two-point scaling or the arguments; for the whole sensor the switched
// power and the sense resistor. Finish checks that the inputs are free on
// the logger; an input the logger does not have is refused.
//
// It takes the entry-records option of the page base, in list or library
// mode. The option flag of its sheet is 1 for a sensor being added (its
// paired channels are set up, no input of its own is freed) and 0 for an
// existing sensor (the inputs it held when the sheet opened count as
// free). The wave gauge page derives from it.

#include "platform/afx/CString.h"
#include "setup/CKiv2_SetupParmSelPg.h"
#include "setup/CSwitchedPowerFields.h"

class CComboBox;

class CKiv2_SetupDumbSensorPg : public CKiv2_SetupParmSelPg {
    DECLARE_DYNAMIC(CKiv2_SetupDumbSensorPg)
public:
    enum { IDD = 23202 };
    static constexpr UINT IDS_TITLE = 63017;
    static constexpr UINT IDS_SUBTITLE = 63018;
    static constexpr int IDC_SENSOR_GROUP = 2504;
    static constexpr int IDC_CHANNEL = 1881;
    static constexpr int IDC_RESISTOR_LABEL = 2429;
    static constexpr int IDC_RESISTOR = 1941;
    static constexpr int IDC_TEST_PORT = 1352;
    static constexpr int IDC_POWER_GROUP = 2313;
    static constexpr int IDC_POWER_TYPE_LABEL = 2506;
    static constexpr int IDC_POWER_DURATION_LABEL = 2505;
    static constexpr int IDC_SCALING_LABEL = 2477;
    static constexpr int IDC_RAW1 = 1891;
    static constexpr int IDC_ENG1 = 1890;
    static constexpr int IDC_RAW2 = 1904;
    static constexpr int IDC_ENG2 = 1903;
    static constexpr int IDC_RAW1_UNIT = 2427;
    static constexpr int IDC_ENG1_UNIT = 2430;
    static constexpr int IDC_RAW2_UNIT = 2428;
    static constexpr int IDC_ENG2_UNIT = 2431;
    // Inputs of the logger an analog parameter may use.
    static constexpr int AnalogInputCount = 16;

    // How the page treats the entry, from its device type and connection.
    enum class SensorKind { kScaling, kNonLinear, kRain, kVBat, kQ630, kGenThermistor, kThermistor, kOther };

    CKiv2_SetupDumbSensorPg();

    SensorKind GetSensorKind() const;

protected:
    CKiv2_SetupDumbSensorPg(UINT nIDHeaderTitle, UINT nIDHeaderSubTitle, const CRuntimeClass* pSheetClass);

    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    void InitPageControls() override;
    void AdjustNewParms() override;
    void ShowParmSettings(CKiv_DevParm& parm) override;
    BOOL StoreParmSettings(CKiv_DevParm& parm) override;
    void ShowParmChannel(const CKiv_DevParm& parm) override;
    void StoreParmChannel(CKiv_DevParm& parm) override;
    void UpdateLayout() override;
    BOOL ValidatePageSettings() override;
    BOOL CheckPageOnFinish() override;
    void OnParmStored(CKiv_DevParm& parm) override;

    // ---- What the wave gauge page changes
    // Whether the entry is of a kind the page sets up.
    virtual bool IsPageSensor(const CKiv_DevLibNode& entry) const;
    // Whether the page lists the inputs of a connection type.
    virtual bool OffersConnection(int nConnType, int nDevType) const;
    // A parameter whose input is taken: FALSE (after the message) stops
    // the check; a page may only note it and go on.
    virtual BOOL ReportTakenInput(int nParmIndex, const CString& channelName);
    // The source named in the diagnostic output.
    virtual const char* SourceName() const { return "kiv2_setupdumbsensorpg"; }
    // The logger test Test Port runs for the entry; -1 for none.
    virtual int TestKind() const;
    // Test Port has stored the page into the working copy: what Finish
    // would still give the entry before it is read, the test needs too.
    virtual void PrepareTestEntry() {}

    bool IsAnalogChannelConn() const;
    void HideDetailControls();
    // Finish's check that the parameters' inputs are free on the logger.
    BOOL CheckChannels();
    afx_msg void OnSelChangeChannel();
    afx_msg void OnTestPort();
    DECLARE_MESSAGE_MAP()

    CString m_strResistor;
    // Raw and engineering values of the two scaling rows.
    CString m_strRaw1, m_strEng1, m_strRaw2, m_strEng2;
    // Whether each scaling field is shown without details: 1891, 1890,
    // 1904, 1903.
    bool m_bScaleShown[4] = {};
    bool m_bResistor = true;
    CSwitchedPowerFields m_power{10};

private:
    void InitSensorControls();
    BOOL FillChannelCombo();
    void AppendChannels(CComboBox& combo, int nConnType, int nDevType);
    CComboBox* ChannelCombo() const;
    bool IsCodeMappedChannel() const;
    void ShowScaling(const CKiv_DevParm& parm);
    void ShowRain(const CKiv_DevParm& parm);
    // Reads one scaling text; a text that is no storable number is refused
    // with a message naming the field.
    BOOL ReadScalingField(const CString& text, const char* name, float& value);
    BOOL StoreScaling(CKiv_DevParm& parm);
    BOOL StoreRain(CKiv_DevParm& parm);
    void ShowResistorForChannel();
    void LayoutScaling();
    void LayoutRain();
    void SetScalingValue(int nField, const CKiv_DevArg& arg, int nPrec);
    // Marks one input taken; FALSE when the check must stop.
    BOOL TakeInput(BOOL* pFree, int nInput, int nParmIndex, const CString& channelName);
    void SetPageToolTips();
};
