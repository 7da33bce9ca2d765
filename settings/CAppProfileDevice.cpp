// The Device, Persistent, CommDevice and R7RTU sections: device-family
// options, the last-used links, and the remote terminal's modem commands.

#include "settings/AppProfileKey.h"
#include "settings/CAppProfile.h"
#include "settings/ProfileLists.h"

#include <memory>

namespace {

using P = CAppProfile;

// Read only: a change is made by editing the file.
const AppProfileKey kDeviceKeys[] = {
    IntKey("AcceptEmptyFieldImport", &P::m_bAcceptEmptyFieldImport, 0, ReadOnly),
    FloatKey("ImportTimezoneOffsetHr", &P::m_fImportTimezoneOffsetHr, 0.0f, ReadOnly),
    IntKey("RequireSondeDiscreteRunTimeDate", &P::m_bRequireSondeDiscreteRunTimeDate, 1, ReadOnly),
    IntKey("ISCOIncrementalUpload", &P::m_bISCOIncrementalUpload, 1, ReadOnly),
    IntKey("ISCOUTCAdj", &P::m_bISCOUTCAdj, 1, ReadOnly),
    IntKey("ISCOExitCmdMode", &P::m_bISCOExitCmdMode, 0, ReadOnly),
    IntKey("ISCONumWakeupRetry", &P::m_nISCONumWakeupRetry, 14, ReadOnly),
    LongKey("ISCOWaitBeforeRetryMsec", &P::m_lISCOWaitBeforeRetryMsec, 514, ReadOnly),
    IntKey("KS230Port", &P::m_nKS230Port, 0, ReadOnly),
    StringKey("MAWSCfgFile", &P::m_strMAWSCfgFile, "_kv04.maw", ReadOnly),
    IntKey("ThalimedesDefComOption", &P::m_nThalimedesDefComOption, 0, ReadOnly),
    IntKey("OrphimedesDefComOption", &P::m_nOrphimedesDefComOption, 5, ReadOnly),
    StringKey("HandarUploadBufDataCmd", &P::m_strHandarUploadBufDataCmd, "RDATA", ReadOnly),
    IntKey("Buffer7310Cmd", &P::m_bBuffer7310Cmd, 1, ReadOnly),
    IntKey("UseUnACKBuffer7310Cmd", &P::m_bUseUnACKBuffer7310Cmd, 1, ReadOnly),
    IntKey("SontekArgUploadSize", &P::m_nSontekArgUploadSize, 6, ReadOnly),
    IntKey("SontekPollDataMode", &P::m_nSontekPollDataMode, 0, ReadOnly),
    IntKey("UseMagneticHeading", &P::m_bUseMagneticHeading, 0, ReadOnly),
    IntKey("Clip420maReading", &P::m_bClip420maReading, 0, ReadOnly),
    IntKey("ClipLo420maReading", &P::m_bClipLo420maReading, 0, ReadOnly),
    IntKey("ClipHi420maReading", &P::m_bClipHi420maReading, 0, ReadOnly),
    IntKey("AutoSyncPelkClock", &P::m_bAutoSyncPelkClock, 1, ReadOnly),
    LongKey("DefaultHW4PauseAfterCmdMs", &P::m_lDefaultHW4PauseAfterCmdMs, 751, ReadOnly),
    LongKey("DefaultHW4PauseBetweenTxCharMs", &P::m_lDefaultHW4PauseBetweenTxCharMs, 0, ReadOnly),
    LongKey("DefaultHW4RxCharTimeoutMs", &P::m_lDefaultHW4RxCharTimeoutMs, 251, ReadOnly),
    IntKey("AlwaysProgSinglePelkRec", &P::m_bAlwaysProgSinglePelkRec, 0, ReadOnly),
    IntKey("ErasePelkFlashTiming", &P::m_nErasePelkFlashTiming, COrraSettings::DefaultErasePelkFlashTiming,
           ReadOnly),
    IntKey("SlavePelkMeasMode", &P::m_nSlavePelkMeasMode, 0, ReadOnly),
    IntKey("SetRDOStringUnderflowToZero", &P::m_bSetRDOStringUnderflowToZero, 0, ReadOnly),
    IntKey("EnableAutoWXT520DataMarking", &P::m_bEnableAutoWXT520DataMarking, 1, ReadOnly),
    IntKey("MarkWXT520IndividualSensor", &P::m_bMarkWXT520IndividualSensor, 1, ReadOnly),
    FloatKey("ZNodeSpaceFt", &P::m_fZNodeSpaceFt, 3.0f, ReadOnly),
    FloatKey("ZNodeMinDepthFt", &P::m_fZNodeMinDepthFt, 30.0f, ReadOnly),
    StringKey("ZNodeAutoAddrCmdWord", &P::m_strZNodeAutoAddrCmdWord, "", ReadOnly),
    IntKey("ModbusServer15CharTimeoutMultiplier", &P::m_nModbusServer15CharTimeoutMultiplier, 10, ReadOnly),
    IntKey("ModbusServer35CharTimeoutMultiplier", &P::m_nModbusServer35CharTimeoutMultiplier, 10, ReadOnly),
    IntKey("DorevorRestartIntervalMin", &P::m_nDorevorRestartIntervalMin, 240, ReadOnly),
    IntKey("DorevorRestartOffsetSec", &P::m_nDorevorRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultDOREVORReportFolder", &P::m_strDefaultDOREVORReportFolder, "C:/Smart IQ", ReadOnly),
    IntKey("BivioRestartIntervalMin", &P::m_nBivioRestartIntervalMin, 240, ReadOnly),
    IntKey("BivioRestartOffsetSec", &P::m_nBivioRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultBivioXMLFolder", &P::m_strDefaultBivioXMLFolder, "C:/Archive", ReadOnly),
    IntKey("TFisherRestartIntervalMin", &P::m_nTFisherRestartIntervalMin, 240, ReadOnly),
    IntKey("TFisherRestartOffsetSec", &P::m_nTFisherRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultTFisherXMLFolder", &P::m_strDefaultTFisherXMLFolder, "C:/TFisher/Data", ReadOnly),
    IntKey("AgilentRestartIntervalMin", &P::m_nAgilentRestartIntervalMin, 240, ReadOnly),
    IntKey("AgilentRestartOffsetSec", &P::m_nAgilentRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultAgilentXMLFolder", &P::m_strDefaultAgilentXMLFolder, "C:/Aiglent/Data", ReadOnly),
    IntKey("ThermoTracefinderRestartIntervalMin", &P::m_nThermoTracefinderRestartIntervalMin, 240, ReadOnly),
    IntKey("ThermoTracefinderRestartOffsetSec", &P::m_nThermoTracefinderRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultThermoTracefinderXMLFolder", &P::m_strDefaultThermoTracefinderXMLFolder, "C:/Tracefinder/Data",
              ReadOnly),
    IntKey("ChromeleonRestartIntervalMin", &P::m_nChromeleonRestartIntervalMin, 240, ReadOnly),
    IntKey("ChromeleonRestartOffsetSec", &P::m_nChromeleonRestartOffsetSec, 300, ReadOnly),
    StringKey("DefaultChromeleonXMLFolder", &P::m_strDefaultChromeleonXMLFolder, "C:/ChromeleonData", ReadOnly),
};

// After the hop list: LastDevice and the last-used values of the adapter,
// remote-terminal and wave-sensor programming sheets.
const AppProfileKey kCommDeviceKeys[] = {
    IntKey("LastDevice", &P::m_nLastDevice, 0, Written),
    StringKey("LastAx485IPAddr", &P::m_strLastAx485IPAddr, "0.0.0.0", Written),
    IntKey("LastAx485IPPort", &P::m_nLastAx485IPPort, 500, Written),
    IntKey("LastAx485MosbusAddr", &P::m_nLastAx485MosbusAddr, 251, Written),
    IntKey("LastAx485PelkAddr", &P::m_nLastAx485PelkAddr, 0, Written),
    IntKey("LastAx485Conn", &P::m_nLastAx485Conn, 0, Written),
    IntKey("LastAx485COMPort", &P::m_nLastAx485COMPort, 0, Written),
    StringKey("LastR7RTUIPAddr", &P::m_strLastR7RTUIPAddr, "0.0.0.0", Written),
    IntKey("LastR7RTUIPPort", &P::m_nLastR7RTUIPPort, 500, Written),
    IntKey("LastR7RTUMosbusAddr", &P::m_nLastR7RTUMosbusAddr, 252, Written),
    IntKey("LastR7RTUPelkAddr", &P::m_nLastR7RTUPelkAddr, 0, Written),
    IntKey("LastR7RTUConn", &P::m_nLastR7RTUConn, 0, Written),
    IntKey("LastR7RTUCOMPort", &P::m_nLastR7RTUCOMPort, 0, Written),
    StringKey("LastW850IPAddr", &P::m_strLastW850IPAddr, "0.0.0.0", Written),
    IntKey("LastW850IPPort", &P::m_nLastW850IPPort, 500, Written),
    IntKey("LastW850MosbusAddr", &P::m_nLastW850MosbusAddr, 252, Written),
    IntKey("LastW850PelkAddr", &P::m_nLastW850PelkAddr, 0, Written),
    IntKey("LastW850Conn", &P::m_nLastW850Conn, 0, Written),
    IntKey("LastW850COMPort", &P::m_nLastW850COMPort, 0, Written),

    IntKey("CellNumRedial", &P::m_nCellNumRedial, 2, ReadOnly),
    IntKey("CellRedialPauseSec", &P::m_nCellRedialPauseSec, 60, ReadOnly),
};

constexpr LPCTSTR kR7Section = "R7RTU";

// The key inside the built-in upload command of list 2; a setting, so a
// site can replace it without a new build.
const AppProfileKey kR7Keys[] = {
    StringKey("UploadKey", &P::m_strR7UploadKey, "433ytzsgxuoswpys2s7494846279548q_81057561", ReadOnly),
};

CString R7Key(LPCTSTR kind, int nList, int nIndex)
{
    CString key;
    key.Format("Cust%d%s%d", nList + 1, kind, nIndex);
    return key;
}

CString R7CountKey(int nList)
{
    CString key;
    key.Format("NumCust%dCmd", nList + 1);
    return key;
}

// The host of the live web-data service's address.
CString HostOf(const CString& url)
{
    CString host = url;
    int nScheme = host.Find("://");
    if (nScheme >= 0)
        host = host.Mid(nScheme + 3);
    int nEnd = host.FindOneOf("/:");
    if (nEnd >= 0)
        host.Truncate(nEnd);
    return host;
}

} // namespace

void CAppProfile::LoadDevice()
{
    LoadKeys("Device", kDeviceKeys);
}

void CAppProfile::LoadPersistent()
{
    ProfileLists::LoadPorts(m_strProfilePath, "Persistent", m_PortList);
    m_nLastPort = GetInt(m_strProfilePath, "Persistent", "LastPort", 0);
    ProfileLists::LoadNumbers(m_strProfilePath, "Persistent", "PhoneNo", m_PhoneNoList);
    m_nLastPhoneNo = GetInt(m_strProfilePath, "Persistent", "LastPhoneNo", 0);
    ProfileLists::LoadNumbers(m_strProfilePath, "Persistent", "RadioNo", m_RadioNoList);
    m_nLastRadioNo = GetInt(m_strProfilePath, "Persistent", "LastRadioNo", 0);
    ProfileLists::LoadConnTypeHops(m_strProfilePath, "Persistent", m_CommConnections);
}

BOOL CAppProfile::SavePersistent()
{
    LPCTSTR path = m_strProfilePath;
    BOOL bAll = Note(ProfileLists::SavePorts(path, "Persistent", m_PortList));
    bAll &= Note(WriteInt(path, "Persistent", "LastPort", m_nLastPort));
    bAll &= Note(ProfileLists::SaveNumbers(path, "Persistent", "PhoneNo", m_PhoneNoList));
    bAll &= Note(WriteInt(path, "Persistent", "LastPhoneNo", m_nLastPhoneNo));
    bAll &= Note(ProfileLists::SaveNumbers(path, "Persistent", "RadioNo", m_RadioNoList));
    bAll &= Note(WriteInt(path, "Persistent", "LastRadioNo", m_nLastRadioNo));
    bAll &= Note(ProfileLists::SaveConnTypeHops(path, "Persistent", m_CommConnections));
    return bAll;
}

void CAppProfile::LoadCommDevice()
{
    if (!ProfileLists::LoadHopList(m_strProfilePath, "CommDevice", "Device", m_DeviceConnections)) {
        auto direct = std::make_unique<CCommConnection>(CONN_DIRECT);
        direct->SetTypeName("Direct");
        m_DeviceConnections.Add(direct.release());
        auto radio = std::make_unique<CCommConnection>(CONN_RADIO);
        radio->SetTypeName("WRS-232/FreeWave Radio");
        m_DeviceConnections.Add(radio.release());
    }
    LoadKeys("CommDevice", kCommDeviceKeys);
}

BOOL CAppProfile::SaveCommDevice()
{
    BOOL bAll = Note(ProfileLists::SaveHopList(m_strProfilePath, "CommDevice", "Device", m_DeviceConnections));
    bAll &= SaveKeys("CommDevice", kCommDeviceKeys);
    return bAll;
}

void CAppProfile::LoadR7RTU()
{
    LoadKeys(kR7Section, kR7Keys);
    for (int n = 0; n < NumR7Lists; ++n) {
        m_R7CustCmd[n].RemoveAll();
        m_R7CustResp[n].RemoveAll();
        int nCount = GetInt(m_strProfilePath, kR7Section, R7CountKey(n), 0);
        if (nCount <= 0) {
            SetDefaultR7Lists(n);
            continue;
        }
        for (int i = 0; i < nCount; ++i) {
            CString cmd = GetString(m_strProfilePath, kR7Section, R7Key("Cmd", n, i), "");
            CString resp = GetString(m_strProfilePath, kR7Section, R7Key("Resp", n, i), "");
            cmd.Trim();
            resp.Trim();
            if (cmd.IsEmpty())
                break;
            m_R7CustCmd[n].Add(cmd);
            m_R7CustResp[n].Add(resp);
        }
    }
}

BOOL CAppProfile::SaveR7RTU()
{
    BOOL bAll = TRUE;
    for (int n = 0; n < NumR7Lists; ++n) {
        int nCount = m_R7CustCmd[n].GetSize();
        bAll &= Note(WriteInt(m_strProfilePath, kR7Section, R7CountKey(n), nCount));
        for (int i = 0; i < nCount; ++i) {
            CString resp = i < m_R7CustResp[n].GetSize() ? m_R7CustResp[n][i] : CString();
            bAll &= Note(WriteString(m_strProfilePath, kR7Section, R7Key("Cmd", n, i), m_R7CustCmd[n][i]));
            bAll &= Note(WriteString(m_strProfilePath, kR7Section, R7Key("Resp", n, i), resp));
        }
    }
    return bAll;
}

// List 1 opens the terminal's HTTP session with the live web-data service;
// list 2 uploads and reads the answer. List 3 has no built-in entries.
void CAppProfile::SetDefaultR7Lists(int nList)
{
    auto add = [&](const CString& cmd, LPCTSTR resp) {
        m_R7CustCmd[nList].Add(cmd);
        m_R7CustResp[nList].Add(resp);
    };
    if (nList == 0) {
        add("AT+CMEE=2", "OK");
        add("AT#SGACT=1,1", "OK");
        add("AT#HTTPCFG=1,\"" + HostOf(m_strFloxwebLIVEURL) + "\",80,0,\"\",\"\",0,35", "OK");
    } else if (nList == 1) {
        add("AT#HTTPSND=1,0,\"/data/lastupload\",57,0", ">>>");
        add("JytVQV=" + m_strR7UploadKey + "&ParmNo=1", "#HTTPRING");
        add("AT#HTTPRCV=1", "OK");
    }
}
