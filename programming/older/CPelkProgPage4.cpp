#include "programming/older/CPelkProgPage4.h"

#include "comm/CCommOrra.h"
#include "core/ByteOrder.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "programming/older/OlderPageLink.h"

#include <iterator>

namespace {

struct DeviceKind {
    const char* text;
    int nGroup; // 0 none, 1 sonde controls, 2 sampler controls, 3 format
};
constexpr DeviceKind kDeviceKinds[] = {
    {"None", 0},
    {"YSI 6-Series Sonde", 1},
    {"ISCO 67XX Sampler", 2},
    {"Sontek Argonaut", 0},
    {"Korvane Orra230 Smart Temp", 0},
    {"Korvane Orra630 Smart DO", 0},
    {"Korvane Orra830 Smart Rain", 0},
    {"SDI-12", 0},
    {"Generic RS-232", 3},
};

constexpr int kSondeControls[] = {1786, CPelkProgPage4::IDC_NUM_PARMS, 1788, CPelkProgPage4::IDC_SAMPLE_DURATION};
constexpr int kSamplerControls[] = {1780, CPelkProgPage4::IDC_NUM_BOTTLES, 1782, CPelkProgPage4::IDC_BOTTLE_VOLUME,
                                    1784, CPelkProgPage4::IDC_SAMPLE_VOLUME, CPelkProgPage4::IDC_GRAB_SAMPLE,
                                    CPelkProgPage4::IDC_RESET_BOTTLE};
constexpr int kFormatControls[] = {1800, CPelkProgPage4::IDC_FORMAT};

} // namespace

using olderpages::Message;
using olderpages::ShowGroup;

IMPLEMENT_DYNCREATE(CPelkProgPage4, CPropertyPage)

BEGIN_MESSAGE_MAP(CPelkProgPage4, CPropertyPage)
    ON_CBN_SELCHANGE(CPelkProgPage4::IDC_DEVICE, OnDeviceChange)
    ON_BN_CLICKED(CPelkProgPage4::IDC_REFRESH, OnRefresh)
    ON_BN_CLICKED(CPelkProgPage4::IDC_GRAB_SAMPLE, OnGrabSample)
    ON_BN_CLICKED(CPelkProgPage4::IDC_RESET_BOTTLE, OnResetBottle)
END_MESSAGE_MAP()

CPelkProgPage4::CPelkProgPage4() : CPropertyPage(IDD, 0)
{
}

void CPelkProgPage4::DoDataExchange(CDataExchange* pDX)
{
    CPropertyPage::DoDataExchange(pDX);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
    DDX_Text(pDX, IDC_BOTTLE_VOLUME, m_nBottleVolume);
    DDV_MinMaxInt(pDX, m_nBottleVolume, 100, 10000);
    DDX_Text(pDX, IDC_NUM_BOTTLES, m_nNumBottles);
    DDV_MinMaxInt(pDX, m_nNumBottles, 1, 24);
    DDX_Text(pDX, IDC_SAMPLE_VOLUME, m_nSampleVolume);
    DDV_MinMaxInt(pDX, m_nSampleVolume, 100, 10000);
    DDX_Text(pDX, IDC_NUM_PARMS, m_nNumParms);
    DDX_Text(pDX, IDC_SAMPLE_DURATION, m_nSampleDuration);
    DDX_Text(pDX, IDC_FORMAT, m_strFormat);
}

BOOL CPelkProgPage4::OnInitDialog()
{
    CPropertyPage::OnInitDialog();
    auto* pCombo = static_cast<CComboBox*>(GetDlgItem(IDC_DEVICE));
    pCombo->ResetContent();
    for (std::size_t i = 0; i < std::size(kDeviceKinds); ++i)
        pCombo->SetItemData(pCombo->AddString(kDeviceKinds[i].text), i);
    for (int i = 0; i < pCombo->GetCount(); ++i) {
        if (pCombo->GetItemData(i) == 0) {
            pCombo->SetCurSel(i);
            break;
        }
    }
    UpdateData(FALSE);
    OnDeviceChange();
    return TRUE;
}

int CPelkProgPage4::SelectedDevice() const
{
    const auto* pCombo = static_cast<const CComboBox*>(GetDlgItem(IDC_DEVICE));
    const int nItem = pCombo->GetCurSel();
    return nItem < 0 ? -1 : static_cast<int>(pCombo->GetItemData(nItem));
}

void CPelkProgPage4::OnDeviceChange()
{
    UpdateData(TRUE);
    const int nDevice = SelectedDevice();
    if (nDevice < 0 || nDevice >= static_cast<int>(std::size(kDeviceKinds)))
        return;
    m_nDevice = nDevice;
    const int nGroup = kDeviceKinds[nDevice].nGroup;
    ShowGroup(this, kSondeControls, nGroup == 1);
    ShowGroup(this, kSamplerControls, nGroup == 2);
    ShowGroup(this, kFormatControls, nGroup == 3);
}

BOOL CPelkProgPage4::OnSetActive()
{
    UpdateData(TRUE);
    const BOOL bUsable = m_nPort >= 0 && SelectedDevice() >= 0 && olderpages::IsConnected(this);
    SetModified(bUsable);
    for (int nID : {IDC_GRAB_SAMPLE, IDC_RESET_BOTTLE, IDC_REFRESH})
        GetDlgItem(nID)->EnableWindow(bUsable);
    return CPropertyPage::OnSetActive();
}

BOOL CPelkProgPage4::WriteRecord(int nDevice)
{
    BYTE record[kRecordSize] = {};
    record[1] = PortByte(m_nPort);
    if (nDevice == kSonde) {
        record[0] = static_cast<BYTE>(m_nNumParms);
        PutLE16(&record[2], m_nSampleDuration);
        const BOOL bSent =
            olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.WrSondeSetup(record, nAddr); });
        Message(bSent ? "Success!" : "Fail to program YSI sonde.", bSent ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
        return bSent;
    }
    if (nDevice == kSampler) {
        if (m_nSampleVolume > m_nBottleVolume) {
            Message("Bad sample volume.", MB_ICONEXCLAMATION);
            return FALSE;
        }
        record[0] = static_cast<BYTE>(m_nNumBottles);
        PutLE16(&record[2], m_nBottleVolume);
        PutLE16(&record[4], m_nSampleVolume);
        const BOOL bSent =
            olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.WrSamplerParms(record, nAddr); });
        Message(bSent ? "Success!" : "Fail to program ISCO sampler parameters.",
                bSent ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
        return bSent;
    }
    Message("Unsupported device.", MB_ICONEXCLAMATION);
    return FALSE;
}

BOOL CPelkProgPage4::OnApply()
{
    if (!UpdateData(TRUE))
        return FALSE;
    const int nDevice = SelectedDevice();
    if (nDevice < 0)
        return FALSE;
    // "None": nothing to write, and the sheet may close.
    if (nDevice == 0)
        return CPropertyPage::OnApply();
    if (!olderpages::RequireParmSrc(this))
        return FALSE;
    EnableWindow(FALSE);
    const BOOL bSent = WriteRecord(nDevice);
    EnableWindow(TRUE);
    return bSent ? CPropertyPage::OnApply() : FALSE;
}

void CPelkProgPage4::OnRefresh()
{
    UpdateData(TRUE);
    const int nDevice = SelectedDevice();
    if (nDevice < 0 || !olderpages::RequireParmSrc(this))
        return;
    EnableWindow(FALSE);
    BYTE record[kRecordSize] = {};
    if (nDevice == kSampler) {
        if (olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.RdSamplerParms(record, nAddr); })) {
            m_nNumBottles = record[0];
            m_nPort = (record[1] & 0x0F) - 1;
            m_nBottleVolume = GetLE16(&record[2]);
            m_nSampleVolume = GetLE16(&record[4]);
        } else {
            Message("Fail to read ISCO sampler parameters.", MB_ICONEXCLAMATION);
        }
    } else if (nDevice == kSonde) {
        if (olderpages::RunTwice(this, [&](CCommOrra& comm, int nAddr) { return comm.RdSondeSetup(record, nAddr); })) {
            m_nNumParms = record[0];
            m_nPort = (record[1] & 0x0F) - 1;
            m_nSampleDuration = GetLE16(&record[2]);
        } else {
            Message("Fail to program YSI sonde.", MB_ICONEXCLAMATION);
        }
    } else {
        Message("Unsupported device.", MB_ICONEXCLAMATION);
    }
    EnableWindow(TRUE);
    UpdateData(FALSE);
}

void CPelkProgPage4::OnGrabSample()
{
    UpdateData(TRUE);
    if (!olderpages::RequireParmSrc(this))
        return;
    EnableWindow(FALSE);
    const BOOL bDone = olderpages::RunTwice(this, [](CCommOrra& comm, int nAddr) { return comm.GrabSample(nAddr); });
    Message(bDone ? "Success!" : "Fail to grab sample.", bDone ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    EnableWindow(TRUE);
}

void CPelkProgPage4::OnResetBottle()
{
    UpdateData(TRUE);
    if (!olderpages::RequireParmSrc(this))
        return;
    EnableWindow(FALSE);
    const BOOL bDone =
        olderpages::RunTwice(this, [](CCommOrra& comm, int nAddr) { return comm.ResetBottleNumber(nAddr); });
    Message(bDone ? "Success!" : "Fail to reset bottle number.", bDone ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
    EnableWindow(TRUE);
}
