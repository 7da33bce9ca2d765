#pragma once
// "ProbeCam Display": the live readings a ProbeCam sonde camera sends as
// NMEA-style sentences on a serial port (pH or dissolved oxygen, their
// companion value, temperature and depth), in large coloured lines: red
// while stopped, green while running. Every 973 ms a tick takes the lines
// that have arrived since the last one; it never waits for more, so a
// quiet or slow camera does not hold the window. Enter and Escape do
// nothing; "Exit" asks first.

#include "comm/CCommOption.h"
#include "comm/CCommOrra.h"
#include "comm/CCommPortInfo.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"
#include "widgets/CMyStatic.h"

#include <QFont>

#include <array>

class CColorProp;

class CProbeCamDlg : public CDialog {
    DECLARE_DYNAMIC(CProbeCamDlg)
public:
    enum { IDD = 867 };
    enum {
        IDC_COM_PORT = 1029,
        IDC_DETAIL = 1017,
        IDC_PORT_SETTING = 1019,
        IDC_RUN = 1372,
        IDC_EXIT = 1856,
        IDC_PH = 2901,
        IDC_DO = 1301,
        IDC_STATUS = 1674,
        IDC_VALUE1 = 1675,
        IDC_VALUE2 = 1676,
        IDC_TEMPERATURE = 1677,
        IDC_DEPTH = 1678,
    };
    enum ESensorMode { kModePH = 0, kModeDO = 1 };
    static constexpr UINT_PTR kTimerID = 13;
    static constexpr UINT kTimerMs = 973;
    // A tick handles at most this many lines, each at most this long.
    static constexpr int kMaxLinesPerTick = 8;
    static constexpr int kMaxLineLength = 79;
    static constexpr COLORREF kRed = 0x0000FF;
    static constexpr COLORREF kGreen = 0x008000;
    static constexpr COLORREF kWhite = 0xFFFFFF;
    static constexpr const char* kOpenFailed = "Fail established communication.";
    static constexpr const char* kCloseFailed = "Fail closed communication channel.";
    static constexpr const char* kExitQuestion = "Do you want to exit?";

    // The sentence kinds, each a bit of what one tick parsed.
    enum ESentence { kMWV = 1, kGGA = 2, kMTW = 4, kDPT = 8, kAllSentences = 15 };

    explicit CProbeCamDlg(CWnd* pParentWnd = nullptr);
    ~CProbeCamDlg() override;

    BOOL DestroyWindow() override;

    // Handles one received line (without its CR): the sentence's kind bit
    // when its value parsed and the display took it, else 0.
    int HandleSentence(const CString& line);
    // Takes the bytes that have arrived and handles the whole lines among
    // them, as a tick does.
    void ReadSentences();
    BOOL IsRunning() const { return m_bRunning; }

    CString m_strPort;
    CString m_strDepth;
    CString m_strValue2;
    CString m_strValue1;
    CString m_strTemperature;
    CString m_strStatus;
    int m_nSensorMode = kModePH;
    CCommPortInfo m_PortInfo;
    CCommOption m_Option;
    CComboBox m_PortCombo;
    float m_fDepth = 0;
    float m_fValue2 = 0;
    float m_fValue1 = 0;
    float m_fTemperature = 0;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;
    void OnOK() override {}
    void OnCancel() override {}

    afx_msg void OnSelchangePort();
    afx_msg void OnPortSetting();
    afx_msg void OnRun();
    afx_msg void OnExit();
    afx_msg void OnPH();
    afx_msg void OnDO();
    afx_msg void OnTimer(UINT_PTR nIDEvent);
    DECLARE_MESSAGE_MAP()

private:
    void Start();
    void Stop();
    void SetValueColors(COLORREF crBack);
    void ShowStatusTime();
    void EnablePortControls(BOOL bEnable);
    void SetupStatics();

    CCommOrra m_Comm;
    std::array<CMyStatic, 5> m_Statics;
    QFont m_StatusFont;
    QFont m_ValueFont;
    // The part of a line that has arrived without its CR yet.
    CString m_strPending;
    int m_bRunning = 0;
    int m_bBusy = 1;
    int m_bTimerEnabled = 0;
    int m_bStopRequested = 0;
};
