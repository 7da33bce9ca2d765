#include "programming/logger/CPelkProgKS230Pg.h"

#include "comm/CCommOrra.h"
#include "core/ui/FileDialogs.h"
#include "drivers/korvane/loggers/CPelkParmSrc.h"
#include "platform/ui/DDX.h"
#include "programming/logger/PelkPageHelpers.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <cstring>

using pelkpages::Fail;
using pelkpages::Info;

namespace {

constexpr const char* kNoStringYet = "Please either 'Read Current Pelk Profile' or 'Detect KS230 String' first.";
constexpr const char* kNoStringReading = "------";
constexpr UINT kProfileTitleId = 62889;
constexpr int kStringLoggerControls[] = {CPelkProgKS230Pg::IDC_CONTINUOUS, CPelkProgKS230Pg::IDC_LIST,
                                   CPelkProgKS230Pg::IDC_UNCORRECTED, CPelkProgKS230Pg::IDC_DETECT,
                                   CPelkProgKS230Pg::IDC_READ_TEMP, CPelkProgKS230Pg::IDC_LOAD_PROFILE,
                                   CPelkProgKS230Pg::IDC_READ_PROFILE, CPelkProgKS230Pg::IDC_PORT};

using KS230Sensors = std::vector<CCommKorvane::KS230Sensor>;

KS230Sensors ToLink(const CKS230SensorCfgArray& sensors)
{
    KS230Sensors result;
    for (int i = 0; i < sensors.GetSize(); ++i) {
        const CKS230SensorCfg& cfg = *sensors.GetAt(i);
        CCommKorvane::KS230Sensor sensor;
        sensor.nPosition = cfg.m_nPosition;
        std::copy(cfg.m_Id.begin(), cfg.m_Id.end(), sensor.id);
        sensor.fQuadratic = cfg.m_fCoefA;
        sensor.fLinear = cfg.m_fCoefB;
        sensor.fConstant = cfg.m_fCoefC;
        result.push_back(sensor);
    }
    return result;
}

void FromLink(const KS230Sensors& sensors, CKS230SensorCfgArray& result)
{
    result.DeleteAll();
    for (const CCommKorvane::KS230Sensor& sensor : sensors) {
        auto* pCfg = new CKS230SensorCfg;
        pCfg->m_nPosition = sensor.nPosition;
        std::copy(std::begin(sensor.id), std::end(sensor.id), pCfg->m_Id.begin());
        pCfg->m_fCoefA = sensor.fQuadratic;
        pCfg->m_fCoefB = sensor.fLinear;
        pCfg->m_fCoefC = sensor.fConstant;
        result.Add(pCfg);
    }
}

} // namespace

IMPLEMENT_DYNAMIC(CPelkProgKS230Pg, CPelkBasePg)

BEGIN_MESSAGE_MAP(CPelkProgKS230Pg, CPelkBasePg)
    ON_BN_CLICKED(CPelkProgKS230Pg::IDC_DETECT, OnDetect)
    ON_BN_CLICKED(CPelkProgKS230Pg::IDC_READ_TEMP, OnReadTemp)
    ON_BN_CLICKED(CPelkProgKS230Pg::IDC_LOAD_PROFILE, OnLoadProfile)
    ON_BN_CLICKED(CPelkProgKS230Pg::IDC_READ_PROFILE, OnReadProfile)
    ON_BN_CLICKED(CPelkProgKS230Pg::IDC_CONTINUOUS, OnContinuousCheck)
END_MESSAGE_MAP()

CPelkProgKS230Pg::CPelkProgKS230Pg() : CPelkBasePg(IDD, 0)
{
}

void CPelkProgKS230Pg::DoDataExchange(CDataExchange* pDX)
{
    CPelkBasePg::DoDataExchange(pDX);
    DDX_Control(pDX, IDC_LIST, m_lcSensors);
    DDX_Check(pDX, IDC_UNCORRECTED, m_bUncorrected);
    DDX_Check(pDX, IDC_CONTINUOUS, m_bContinuous);
    DDX_CBIndex(pDX, IDC_PORT, m_nPort);
}

BOOL CPelkProgKS230Pg::OnInitDialog()
{
    CPelkBasePg::OnInitDialog();
    m_nPort = GetAppProfile().m_nKS230Port;
    UpdateData(FALSE);
    InitSensorList();
    EnableLoggerControls(FALSE);
    return TRUE;
}

void CPelkProgKS230Pg::InitSensorList()
{
    CRect rect;
    m_lcSensors.GetClientRect(&rect);
    const int nWidth = rect.Width();
    m_lcSensors.InsertColumn(0, "No", LVCFMT_LEFT, nWidth * 2 / 16);
    m_lcSensors.InsertColumn(1, "Temp(C)", LVCFMT_LEFT, nWidth * 4 / 16);
    m_lcSensors.InsertColumn(2, "ID", LVCFMT_LEFT, nWidth - nWidth * 2 / 16 - nWidth * 4 / 16 - 20);
}

void CPelkProgKS230Pg::EnableLoggerControls(BOOL bEnable)
{
    for (int nID : kStringLoggerControls)
        GetDlgItem(nID)->EnableWindow(bEnable);
    GetDlgItem(IDC_LIST)->EnableWindow(bEnable && m_sensors.GetSize() > 0);
}

int CPelkProgKS230Pg::LoggerPort() const
{
    return m_nPort == OneWirePortIndex ? OneWirePort : m_nPort;
}

int CPelkProgKS230Pg::DevAddr()
{
    CPelkParmSrc* pSrc = GetParmSrc();
    return pSrc != nullptr ? static_cast<int>(pSrc->GetDevAddr()) : 0;
}

BOOL CPelkProgKS230Pg::OnSetActive()
{
    const BOOL bResult = CPelkBasePg::OnSetActive();
    EnableLoggerControls(IsConnected());
    if (IsConnected() && !m_bContinuous && m_bRefresh) {
        ReadTemperatures();
        m_bRefresh = 0;
    }
    return bResult;
}

BOOL CPelkProgKS230Pg::OnKillActive()
{
    const BOOL bResult = CPelkBasePg::OnKillActive();
    if (bResult)
        m_bContinuous = 0;
    return bResult;
}

void CPelkProgKS230Pg::OnContinuousCheck()
{
    UpdateData(TRUE);
    if (m_bContinuous && m_sensors.GetSize() == 0) {
        m_bContinuous = 0;
        UpdateData(FALSE);
        Fail(kNoStringYet);
    }
}

void CPelkProgKS230Pg::OnSheetTimer()
{
    UpdateData(TRUE);
    m_bBusy = TRUE;
    switch (m_nAction) {
    case ActionDetect:
        DetectString();
        break;
    case ActionReadTemp:
        if (!m_bContinuous) {
            if (m_sensors.GetSize() > 0)
                ReadTemperatures();
            else
                Fail(kNoStringYet);
        }
        break;
    case ActionLoadProfile:
        LoadProfile();
        break;
    case ActionReadProfile:
        ReadCurrentProfile();
        break;
    default:
        break;
    }
    m_nAction = ActionNone;
    if (m_bContinuous)
        ReadTemperatures();
    m_bBusy = FALSE;
}

void CPelkProgKS230Pg::ReadTemperatures()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr || m_sensors.GetSize() == 0)
        return;
    UpdateData(TRUE);
    std::vector<float> values;
    if (pComm->RdKS230Readings(ToLink(m_sensors), values, !m_bUncorrected, DevAddr()) &&
        values.size() == static_cast<size_t>(m_sensors.GetSize())) {
        m_fTemp = values;
        for (int i = 0; i < m_lcSensors.GetItemCount() && i < static_cast<int>(values.size()); ++i) {
            CString text;
            text.Format("%1.2f", values[static_cast<size_t>(i)]);
            m_lcSensors.SetItemText(i, 1, text);
        }
    }
    UpdateData(FALSE);
}

void CPelkProgKS230Pg::DetectString()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    // A filled list is only emptied: the next press detects.
    if (m_sensors.GetSize() > 0) {
        m_sensors.DeleteAll();
        FillSensorList();
        return;
    }
    KS230Sensors found;
    CString text;
    if (pComm->DetectKS230(found, FALSE, LoggerPort(), DevAddr())) {
        FromLink(found, m_sensors);
        text.Format("Successfully detected KS230 temp string with '%d' elements on port '%d' of the Pelk.",
                    m_sensors.GetSize(), m_nPort);
        Info(text);
    } else {
        m_sensors.DeleteAll();
        text.Format("Fail detecting KS230 temp string on port '%d' of the Pelk.\n\nSelect the correct port before "
                    "retrying.",
                    m_nPort);
        Fail(text);
    }
    FillSensorList();
}

void CPelkProgKS230Pg::ReadCurrentProfile()
{
    CCommOrra* pComm = GetCommOrra();
    if (!IsConnected() || pComm == nullptr)
        return;
    KS230Sensors found;
    if (pComm->RdKS230IDs(found, DevAddr())) {
        FromLink(found, m_sensors);
        CString text;
        text.Format("Successfully read KS230 profile with '%d' sensors.", m_sensors.GetSize());
        Info(text);
    } else {
        m_sensors.DeleteAll();
        Fail("Fail reading KS230 profile from the Pelk.");
    }
    FillSensorList();
}

void CPelkProgKS230Pg::LoadProfile()
{
    if (m_sensors.GetSize() == 0) {
        Fail(kNoStringYet);
        return;
    }
    const CString path = PromptKS1ProfileFile(TRUE, kProfileTitleId);
    if (path.IsEmpty())
        return;
    CKS230Profile profile;
    CString text;
    if (!profile.LoadFile(path, CKS230Profile::PlaceByPosition)) {
        text.Format("Fail loading KS1 profile from file '%s'.", path.GetString());
        Fail(text);
        return;
    }
    const CKS230SensorCfgArray& loaded = profile.GetSensorArray();
    if (loaded.GetSize() != m_sensors.GetSize()) {
        text.Format("The number of temperature elements in the KS1 file '%s' does not match the number of elements "
                    "in the current KS230 temp string.",
                    path.GetString());
        Fail(text);
        return;
    }
    m_sensors.m_strName = loaded.m_strName;
    for (int i = 0; i < loaded.GetSize(); ++i) {
        const CKS230SensorCfg& fromFile = *loaded.GetAt(i);
        CKS230SensorCfg* pMatch = nullptr;
        for (int j = 0; j < m_sensors.GetSize() && pMatch == nullptr; ++j)
            if (m_sensors.GetAt(j)->HasSameId(fromFile))
                pMatch = m_sensors.GetAt(j);
        if (pMatch == nullptr) {
            text.Format("Temperature element with ID '%s' from the profile file '%s' is not in the list of element "
                        "IDs detected from the KS230 temp string.",
                        fromFile.FormatId().GetString(), path.GetString());
            Fail(text);
            m_sensors.DeleteAll();
            FillSensorList();
            return;
        }
        pMatch->Copy(fromFile);
    }
    text.Format("Successfully loaded KS1 profile from with '%d' elements from file '%s'.", loaded.GetSize(),
                path.GetString());
    Info(text);
    FillSensorList();
}

void CPelkProgKS230Pg::FillSensorList()
{
    m_lcSensors.DeleteAllItems();
    for (int i = 0; i < m_sensors.GetSize(); ++i) {
        const CKS230SensorCfg& sensor = *m_sensors.GetAt(i);
        CString position;
        if (sensor.m_nPosition < 0)
            position.Format("%d?", -sensor.m_nPosition);
        else
            position.Format("%d", sensor.m_nPosition);
        const int nItem = m_lcSensors.InsertItem(i, position);
        m_lcSensors.SetItemText(nItem, 1, kNoStringReading);
        m_lcSensors.SetItemText(nItem, 2, sensor.FormatId());
        m_lcSensors.SetItemData(nItem, static_cast<DWORD_PTR>(i));
    }
    m_fTemp.assign(static_cast<size_t>(m_sensors.GetSize()), 0.0f);
    GetDlgItem(IDC_LIST)->EnableWindow(IsConnected() && m_sensors.GetSize() > 0);
}
