#include "programming/older/CPelkProgPage3.h"

#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/older/OlderParmPicker.h"
#include "programming/older/OlderPageLink.h"

#include <iterator>

namespace {

constexpr DWORD Nid(DWORD group, DWORD item)
{
    return group * 65536 + item;
}

enum ControlGroup { kNoControls, kFullScale, kPolynomial };

struct SignalType {
    const char* text;
    DWORD defaultParm;
    ControlGroup controls;
};
constexpr SignalType kSignalTypes[] = {
    {"None", Nid(0, 0), kNoControls},
    {"Generic mV", Nid(126, 0), kPolynomial},
    {"Generic 4-20mA", Nid(127, 0), kFullScale},
    {"Generic ISE", CPelkProgPage3::kKeepParm, kPolynomial},
    {"Temperature", Nid(3, 0), kNoControls},
    {"Galvanic DO", Nid(10, 0), kNoControls},
    {"pH", Nid(18, 0), kNoControls},
    {"ORP", Nid(20, 0), kNoControls},
    {"Conductivity", Nid(4, 1), kNoControls},
};

constexpr int kFullScaleControls[] = {1803, 1810, CPelkProgPage3::IDC_MIN, 1812, CPelkProgPage3::IDC_MAX};
constexpr int kPolynomialControls[] = {1804, 1805, CPelkProgPage3::IDC_A, 1806, CPelkProgPage3::IDC_B,
                                       1807, CPelkProgPage3::IDC_C};

} // namespace

using olderpages::Message;
using olderpages::ShowGroup;

IMPLEMENT_DYNCREATE(CPelkProgPage3, CPropertyPage)

BEGIN_MESSAGE_MAP(CPelkProgPage3, CPropertyPage)
    ON_CBN_SELCHANGE(CPelkProgPage3::IDC_SIGNAL, OnSignalChange)
    ON_CBN_SELCHANGE(CPelkProgPage3::IDC_CHANNEL, OnChannelChange)
    ON_BN_CLICKED(CPelkProgPage3::IDC_SELECT_PARM, OnSelectParm)
END_MESSAGE_MAP()

CPelkProgPage3::CPelkProgPage3() : CPropertyPage(IDD, 0)
{
}

const char* CPelkProgPage3::SignalText(int nSignal)
{
    if (nSignal < 0 || nSignal >= static_cast<int>(std::size(kSignalTypes)))
        return "Unknown";
    return kSignalTypes[nSignal].text;
}

void CPelkProgPage3::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_CHANNEL, m_nChannel);
    DDX_Text(pDX, IDC_PARM_NAME, m_strParmName);
    DDX_Text(pDX, IDC_MAX, m_strMax);
    DDX_Text(pDX, IDC_MIN, m_strMin);
    DDX_Text(pDX, IDC_A, m_strA);
    DDX_Text(pDX, IDC_B, m_strB);
    DDX_Text(pDX, IDC_C, m_strC);
}

BOOL CPelkProgPage3::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_SIGNAL));
    pCombo->ResetContent();
    for (std::size_t i = 0; i < std::size(kSignalTypes); ++i)
        pCombo->SetItemData(pCombo->AddString(kSignalTypes[i].text), i);
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == 0) {
            pCombo->SetCurSel(i);
            break;
        }
    }
    UpdateData(FALSE);
    OnSignalChange();
    return TRUE;
}

void CPelkProgPage3::OnSignalChange()
{
    UpdateData(TRUE);
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(IDC_SIGNAL));
    const int nItem = pCombo->GetCurSel();
    if (nItem < 0)
        return;
    m_nSignal = static_cast<int>(pCombo->GetItemData(nItem));
    if (m_nSignal >= static_cast<int>(std::size(kSignalTypes)))
        return;
    const SignalType& type = kSignalTypes[m_nSignal];
    ShowGroup(this, kFullScaleControls, type.controls == kFullScale);
    ShowGroup(this, kPolynomialControls, type.controls == kPolynomial);
    if (type.defaultParm != kKeepParm) {
        m_nParmID = type.defaultParm;
        m_strParmName = GetParmDB().GetNIDLabel(m_nParmID);
    }
    UpdateData(FALSE);
}

void CPelkProgPage3::OnSelectParm()
{
    UpdateData(TRUE);
    const OlderParmPicker& picker = GetOlderParmPicker();
    DWORD dwNID = m_nParmID;
    if (!picker || !picker(this, SignalText(m_nSignal), dwNID))
        return;
    m_nParmID = dwNID;
    m_strParmName = GetParmDB().GetNIDLabel(m_nParmID);
    UpdateData(FALSE);
}
