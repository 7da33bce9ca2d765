#pragma once
// "NDBC/GLOS Setup": how a report's parameters are named in the NDBC and
// GLOS XML outputs. The station ID, per report parameter its element name
// (empty: the automatic tag), depth element name and depth value, and seven
// fixed FM-64 global elements switched on or off. The three combos offer
// the choices of the tag list file System/_ndbcxmltag.txt.

#include "platform/afx/CString.h"
#include "services/CNDBCXMLTagFile.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/CDialog.h"

#include <array>
#include <vector>

class CMapNDBCXMLTagDlg : public CDialog {
public:
    enum { IDD = 821 };
    enum {
        IDC_PARM_LIST = 1021,
        IDC_STATION = 2568,
        IDC_PARM_TAG = 2606,
        IDC_DEPTH_TAG = 2607,
        IDC_DEPTH_VALUE = 2608,
        IDC_FIRST_GLOBAL = 2811, // switch 2811 + 2k, edit 2812 + 2k
    };
    static constexpr int kGlobalTagCount = 7;
    // A line of the tag file holds at most this many characters.
    static constexpr int kTagLineLength = CNDBCXMLTagFile::kLineLength;
    static constexpr const char* kAutoTag = "<auto-tag>";
    static constexpr const char* kNone = "<none>";
    static constexpr const char* kTagFileName = "_ndbcxmltag.txt";

    // The element name of global tag k and the value offered for it.
    struct CGlobalTag {
        const char* name;
        const char* offered;
    };
    static const std::array<CGlobalTag, kGlobalTagCount> kGlobalTags;

    explicit CMapNDBCXMLTagDlg(CWnd* pParentWnd = nullptr);

    CString m_strStationID;
    // One entry per report parameter, in report order, all of one length.
    std::vector<CString> m_ParmTexts;
    std::vector<CString> m_ParmTags;
    std::vector<CString> m_DepthTags;
    std::vector<CString> m_DepthValues;
    // The report's global elements: names and contents, as stored.
    std::vector<CString> m_GlobalTagNames;
    std::vector<CString> m_GlobalTagValues;
    // The tag list file; the shipped one unless the caller names another.
    CString m_strTagFile;

protected:
    BOOL OnInitDialog() override;
    void DoDataExchange(CDataExchange* pDX) override;
    void OnOK() override;

    afx_msg void OnSelchangeParmList();
    afx_msg void OnGlobalTagSwitch();
    DECLARE_MESSAGE_MAP()

private:
    // Fills the three combos from the tag list file; a missing or unreadable
    // file is reported and leaves them empty.
    void LoadTagFile();
    // bStore FALSE: the stored global elements into the seven switches and
    // edits; TRUE: the switches that are on into the stored arrays.
    void SyncGlobalTags(BOOL bStore);
    void EnableGlobalEdits();
    void ShowSelectedRow();

    CListBox m_ParmList;
    CComboBox m_ParmTagCombo;
    CComboBox m_DepthTagCombo;
    CComboBox m_DepthValueCombo;
    CString m_strParmTag;
    CString m_strDepthTag;
    CString m_strDepthValue;
    std::array<int, kGlobalTagCount> m_bGlobalOn{};
    std::array<CString, kGlobalTagCount> m_strGlobalValue;
    int m_nRow = -1;
};
