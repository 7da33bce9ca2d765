#pragma once
// A service tool for a Vaisala MAWS on a COM port of its own, apart from
// any device of the project: it puts the station into and out of its
// service mode and polls the station's parameter list and current values.
// It owns its link from OnInitDialog to its destructor; closing it while
// the station is in service mode closes the link without the service close
// command.

#include "comm/CCommPortInfo.h"
#include "core/ui/CBaseDlg.h"
#include "platform/ui/CStdCtrls.h"

#include <memory>
#include <vector>

class CCommMAWS;

class CDiagMAWSComm : public CBaseDlg {
    DECLARE_DYNAMIC(CDiagMAWSComm)
public:
    enum { IDD = 173 };
    enum {
        IDC_DATA = 1262,
        IDC_PARMS = 1021,
        IDC_PORT = 1035,
        IDC_RESPONSE = 1039,
        IDC_COMMAND = 1252,
        IDC_PORT_SETTING = 1019,
        IDC_SEND = 1254,
        IDC_POLL_PARM = 1264,
        IDC_POLL_DATA = 1265,
        IDC_OPEN_SERVICE = 1256,
        IDC_CLOSE_SERVICE = 1259,
        IDC_CLOSE = 977,
    };
    static constexpr UINT IDS_OPEN_FAILED = 62663;
    // The station's mark of a value it does not have.
    static constexpr float kInvalidValue = -9999999.0f;

    explicit CDiagMAWSComm(CWnd* pParent = nullptr);
    ~CDiagMAWSComm() override;

    // The data list's lines of the polled values: "%d: %g", or "%d: -----"
    // for the invalid marker.
    static std::vector<CString> DataLines(const std::vector<float>& values);

    CCommMAWS* GetLink() const { return m_pLink.get(); }

    CListBox m_DataList;
    CListBox m_ParmList;
    CString m_strPort;
    CString m_strResponse;
    CString m_strCommand;
    CCommPortInfo m_PortInfo;

protected:
    void DoDataExchange(CDataExchange* pDX) override;
    BOOL OnInitDialog() override;

    afx_msg void OnPortSetting();
    afx_msg void OnSend();
    afx_msg void OnOpenService();
    afx_msg void OnCloseService();
    afx_msg void OnPollData();
    afx_msg void OnPollParm();
    afx_msg void OnClose();
    DECLARE_MESSAGE_MAP()

private:
    static void FillList(CListBox& list, const std::vector<CString>& lines);

    std::unique_ptr<CCommMAWS> m_pLink;
};
