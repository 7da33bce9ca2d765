#include "setup/CKiv2_SetupSerialSensorPg.h"

#include "comm/CCommConnection.h"
#include "core/TextHelpers.h"
#include "model/CKiv_DevLibNode.h"
#include "platform/ui/AfxMessageBox.h"
#include "platform/ui/CComboBox.h"
#include "platform/ui/DDX.h"
#include "setup/LoggerPortRows.h"

#include <algorithm>
#include <iterator>

IMPLEMENT_DYNAMIC(CKiv2_SetupSerialSensorPg, CKiv2_SetupParmSelPg)

BEGIN_MESSAGE_MAP(CKiv2_SetupSerialSensorPg, CKiv2_SetupParmSelPg)
    ON_CBN_SELCHANGE(CKiv2_SetupSerialSensorPg::IDC_PORT, OnPortChange)
END_MESSAGE_MAP()

namespace {

using Pg = CKiv2_SetupSerialSensorPg;

const char* const kBaudChoices[] = {"1200", "2400", "4800", "9600", "19200", "38400", "57600", "115200"};
const char* const kFrameChoices[] = {"N81", "E71", "E81", "O81"};

// The page's fixed tool tips; the sensor argument's own follows from the layout.
const Pg::CItemToolTip kSerialToolTips[] = {
    {Pg::IDC_TEST_PORT, "Communicate with the sensor to verify your setting"},
};

bool IsSerialConn(int nConnType)
{
    return nConnType == DEVCONN_RS232 || nConnType == DEVCONN_RS485;
}

} // namespace

CKiv2_SetupSerialSensorPg::CKiv2_SetupSerialSensorPg(const SerialSensorLayout& layout,
                                                     const CRuntimeClass* pSheetClass)
    : CKiv2_SetupParmSelPg(layout.nIDTemplate, layout.nIDHeaderTitle, IDS_SUBTITLE, pSheetClass,
                           SelectedOption::kEntryRecords),
      m_layout(layout)
{
}

int CKiv2_SetupSerialSensorPg::GetSerialBaudCode(int nChoice)
{
    return nChoice >= 0 && nChoice < static_cast<int>(std::size(kBaudChoices)) ? nChoice : 0;
}

int CKiv2_SetupSerialSensorPg::GetSerialFrameCode(int nChoice)
{
    return nChoice >= 0 && nChoice < static_cast<int>(std::size(kFrameChoices)) ? nChoice : 0;
}

void CKiv2_SetupSerialSensorPg::DoDataExchange(CDataExchange* pDX)
{
    CKiv2_SetupParmSelPg::DoDataExchange(pDX);
    DDX_Text(pDX, IDC_ARGUMENT, m_fArgument);
    m_power.Exchange(pDX, true);
}

void CKiv2_SetupSerialSensorPg::InitPageControls()
{
    FillChoices(*ComboItem(IDC_BAUD), kBaudChoices, 0);
    FillChoices(*ComboItem(IDC_FRAME), kFrameChoices, 0);
    SetSectionHeader(IDC_AVAILABLE_LABEL, "Select parameter and unit to add");
    SetSectionHeader(IDC_SELECTED_LABEL, "Select parameter to remove");
    SetSectionHeader(m_layout.nSettingsHeaderID, m_layout.settingsTip);
}

BOOL CKiv2_SetupSerialSensorPg::OnInitDialog()
{
    CKiv2_SetupParmSelPg::OnInitDialog();
    const CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr)
        return FALSE;
    LabelParmItems();
    InitSensorControls(*pWork);
    LoadArgFields(*pWork);
    ShowDetail();
    ShowItem(IDC_TEST_PORT, false);
    SetItemToolTips(kSerialToolTips);
    SetSensorPageToolTips();
    const CItemToolTip argumentTip[] = {{IDC_ARGUMENT, m_layout.argumentTip}};
    SetItemToolTips(argumentTip);
    return FALSE;
}

CString CKiv2_SetupSerialSensorPg::GetParmItemText(const CKiv_DevParm& parm) const
{
    return parm.GetParmName();
}

void CKiv2_SetupSerialSensorPg::LabelParmItems()
{
    std::vector<CListBox*> lists = {SelectedList()};
    if (GetListMode() == ListMode::kList)
        lists.push_back(AvailableList());
    for (CListBox* pList : lists) {
        const int nSel = pList->GetCurSel();
        for (int i = 0; i < pList->GetCount(); ++i) {
            auto* pParm = static_cast<CKiv_DevParm*>(pList->GetItemDataPtr(i));
            pList->DeleteString(static_cast<UINT>(i));
            pList->InsertString(i, GetParmItemText(*pParm));
            pList->SetItemDataPtr(i, pParm);
        }
        pList->SetCurSel(nSel);
    }
}

void CKiv2_SetupSerialSensorPg::InitSensorControls(const CKiv_DevLibNode& work)
{
    CString name = work.m_strModel;
    if (!work.m_strSubModel.IsEmpty())
        name += "-" + work.m_strSubModel;
    SetDlgItemText(IDC_SENSOR_NAME, name);
    if (work.GetType() != m_layout.nDevType) {
        AfxMessageBox(m_layout.wrongType, MB_OK);
        return;
    }
    if (!IsSerialConn(work.GetConnType())) {
        AfxMessageBox(m_layout.wrongConn, MB_OK);
        return;
    }
    if (!FillPortList(work))
        return;
    SelectLoggerPortRow(*ComboItem(IDC_PORT), work.GetDevAddr());
    if (!m_power.Load(work, *this))
        return;
    UpdateData(FALSE);
    OnPortChange();
}

BOOL CKiv2_SetupSerialSensorPg::FillPortList(const CKiv_DevLibNode& entry)
{
    // The rows as this fill saw them, for Finish.
    const bool bAdvanced = IsAdvanceInterfaceOn() != FALSE;
    for (int nRow = 0; nRow < kLoggerPortRowCount; ++nRow)
        m_nPortTypes[nRow] = LoggerPortRowConnType(nRow, bAdvanced);
    return FillLoggerPortList(*ComboItem(IDC_PORT), entry, bAdvanced);
}

void CKiv2_SetupSerialSensorPg::OnPortChange()
{
    if (WorkLib() == nullptr || !UpdateData(TRUE))
        return;
    if (ComboItem(IDC_PORT)->GetCurSel() >= 0)
        ShowItem(IDC_TEST_PORT, false);
    UpdateData(FALSE);
}

void CKiv2_SetupSerialSensorPg::LoadArgFields(const CKiv_DevLibNode& entry)
{
    const CKiv_DevArgArray& args = entry.GetArgList();
    LoadArgSlots(*this, m_layout.argSlots, args);
    // Where only editable arguments show, the others stay hidden.
    const int nFilled = m_layout.bOnlyEditableArgsShown ? FilledArgSlots(m_layout.argSlots, args) : 0;
    for (int i = 0; i < nFilled; ++i) {
        const SetupArgSlot& slot = m_layout.argSlots[static_cast<size_t>(i)];
        ShowItem(slot.nLabelID, args.GetAt(i)->m_bEditable != 0);
        ShowItem(slot.nValueID, args.GetAt(i)->m_bEditable != 0);
    }
    ShowNote();
}

void CKiv2_SetupSerialSensorPg::ShowDetail()
{
    CSwitchedPowerFields::Show(*this, m_bDetail != 0);
    if (const CKiv_DevLibNode* pWork = WorkLib()) {
        const int nFilled = FilledArgSlots(m_layout.argSlots, pWork->GetArgList());
        LayoutArgSlots(*this, m_layout.argSlots, nFilled, m_bDetail != 0);
    }
    SetDetailText();
}

void CKiv2_SetupSerialSensorPg::UpdateLayout()
{
    ShowDetail();
}

BOOL CKiv2_SetupSerialSensorPg::CheckPwrSettings(const CKiv_DevLibNode& work, CheckedSettings& out)
{
    // The power fields store into a scratch entry, so that a refusal
    // further on leaves the working copy's power as it was.
    CKiv_DevLibNode scratch;
    scratch.m_nPwrChannel = work.m_nPwrChannel;
    scratch.m_nPwrDuration = work.m_nPwrDuration;
    if (!m_power.Store(scratch, CSwitchedPowerFields::kPlainTexts)) {
        GotoDlgCtrl(GetDlgItem(scratch.m_nPwrChannel == m_power.m_nChannel ? IDC_PWR_DURATION : IDC_PWR_TYPE));
        return FALSE;
    }
    out.nPwrChannel = scratch.m_nPwrChannel;
    out.nPwrDuration = scratch.m_nPwrDuration;
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::CheckPort(const CKiv_DevLibNode& work, CheckedSettings& out) const
{
    const int nRow = ChosenLoggerPortRow(*ComboItem(IDC_PORT));
    if (nRow < 0 || nRow >= kLoggerPortRowCount)
        return FALSE;
    out.pConn = LoggerPortConnection(work, m_nPortTypes[nRow]);
    if (out.pConn == nullptr)
        return FALSE;
    out.nPortRow = nRow;
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::CheckArguments(const CKiv_DevLibNode& work, CheckedSettings& out)
{
    const CKiv_DevArgArray& args = work.GetArgList();
    const int nShown = FilledArgSlots(m_layout.argSlots, args);
    for (int i = 0; i < nShown; ++i) {
        const SetupArgSlot& slot = m_layout.argSlots[static_cast<size_t>(i)];
        const CKiv_DevArg& arg = *args.GetAt(i);
        float fValue = 0.0f;
        CString text;
        if (!ReadArgSlot(*this, slot, fValue, text)) {
            RefuseArgSlot(*this, slot, arg, text);
            return FALSE;
        }
        if (arg.m_fMin != arg.m_fMax && (fValue < arg.m_fMin || fValue > arg.m_fMax)) {
            const CString label = ArgLabelFirstLine(UnescapeCString(arg.m_strLabel));
            CString message;
            message.Format("Out of range argument '%s'.  Value must be between %1.*f and %1.*f.", label.GetString(),
                           arg.m_nPrec, static_cast<double>(arg.m_fMin), arg.m_nPrec, static_cast<double>(arg.m_fMax));
            AfxMessageBox(message, MB_OK);
            GotoDlgCtrl(GetDlgItem(slot.nValueID));
            return FALSE;
        }
        out.args.push_back(fValue);
    }
    return TRUE;
}

void CKiv2_SetupSerialSensorPg::WriteSettings(CKiv_DevLibNode& work, const CheckedSettings& in) const
{
    work.m_nPwrChannel = in.nPwrChannel;
    work.m_nPwrDuration = in.nPwrDuration;
    work.GetCurConn().CopyFrom(*in.pConn);
    if (in.pConn->m_nConnType == DEVCONN_RS232 || in.pConn->m_nConnType == DEVCONN_RS485)
        work.SetDevAddr(in.nPortRow);
    for (size_t i = 0; i < in.args.size(); ++i)
        work.GetArgList().GetAt(static_cast<int>(i))->m_fValue = in.args[i];
}

BOOL CKiv2_SetupSerialSensorPg::StoreSettings()
{
    // A field that does not read has shown its message and holds the
    // focus; nothing of this Finish may reach the working copy.
    CKiv_DevLibNode* pWork = WorkLib();
    if (pWork == nullptr || !UpdateData(TRUE))
        return FALSE;
    CheckedSettings checked;
    if (!CheckPwrSettings(*pWork, checked) || !CheckPort(*pWork, checked) || !CheckArguments(*pWork, checked))
        return FALSE;
    WriteSettings(*pWork, checked);
    UpdateData(FALSE);
    return TRUE;
}

BOOL CKiv2_SetupSerialSensorPg::ValidatePageSettings()
{
    return StoreSettings();
}

BOOL CKiv2_SetupSerialSensorPg::CheckPageOnFinish()
{
    CKiv_DevLibNode& work = *WorkLib();
    std::vector<CKiv_DevParm*> parms;
    for (int i = 0; i < work.m_DefParmList.GetSize(); ++i)
        parms.push_back(work.m_DefParmList.GetAt(i));
    if (!OrderParmList(parms)) {
        GotoDlgCtrl(SelectedList());
        return FALSE;
    }
    // The same records in the page's order, slot by slot: nothing leaves
    // the list.
    for (int i = 0; i < static_cast<int>(parms.size()); ++i)
        work.m_DefParmList.SetAt(i, parms[static_cast<std::size_t>(i)]);
    OnParmListStored(work);
    return TRUE;
}
