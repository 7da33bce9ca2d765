#include "model/PelkTestSteps.h"

#include "comm/CCommKorvane.h"
#include "comm/CPelkPacket.h"
#include "comm/CommHistory.h"
#include "core/SleepWithMessages.h"
#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"
#include "model/CParmDB.h"
#include "model/ParmLibServices.h"
#include "platform/afx/CTime.h"

#include <cstring>
#include <ctime>

namespace {

constexpr BYTE kSdi12Command = 240;
constexpr BYTE kSdi12PassThroughMode = 2;
constexpr int kSdi12TimeoutMs = 2750;
// Model codes from this one on report the clock battery beside the main one.
constexpr WORD kTwoBatteryModel = 569;
constexpr int kAddressQueryAddress = 15;
// Shortest replies that hold every field the step shows: "aI!" with the
// SDI-12 layout (address, version 2, vendor 8, model 6, version 3, CR LF)
// and an option character, "aM!" as "atttn" with CR LF.
constexpr int kIdentReplyMin = 22;
constexpr int kMeasureReplyMin = 7;
constexpr int kAddressReplyMin = 3;
constexpr int kDevTypeCurrent = 1;
constexpr int kDevTypeMillivolt = 4;
constexpr double kBadBatteryV = 10.5;
constexpr double kCriticalBatteryV = 11.4;
constexpr double kFullBatteryV = 12.8;
constexpr double kUnconnectedThermistorC = -4.9;
constexpr double kThermistorSecondValue = 2000.0;
constexpr int kPlainThermistorAddress = 16;
// Decimals of a counter's value whose argument sets none: an amount per
// tip such as 0.01 must not round every total to a whole number.
constexpr int kCounterDefaultPrec = 2;

} // namespace

CPelkTestSteps::CPelkTestSteps(CCommKorvane& comm, int nAddress, CKiv_DevLibNode* pEntry, CCommHistory& output)
    : m_comm(comm), m_nAddress(nAddress), m_pEntry(pEntry), m_output(output)
{
}

void CPelkTestSteps::AddLine(LPCTSTR text)
{
    m_output.AddLine(text);
}

void CPelkTestSteps::Append(LPCTSTR text)
{
    m_output.AppendToLine(text);
}

template <class... Args>
void CPelkTestSteps::AddLineF(const char* format, const Args&... args)
{
    CString text;
    text.Format(format, args...);
    AddLine(text);
}

void CPelkTestSteps::AddBatteryHint()
{
    AddLine("");
    AddLine("Make sure the Pelk battery is connected ");
    AddLine("   and fully charged.");
}

BOOL CPelkTestSteps::CheckEntry()
{
    if (m_pEntry != nullptr)
        return TRUE;
    AddLine("Fatal function call error!");
    return FALSE;
}

BOOL CPelkTestSteps::HasParameters()
{
    if (m_pEntry->GetDefParmList().GetSize() > 0)
        return TRUE;
    AddLine("No parameter selected.");
    return FALSE;
}

template <class Read>
BOOL CPelkTestSteps::ReadWithRetry(Read read)
{
    if (read())
        return TRUE;
    Append("Retrying...");
    if (read())
        return TRUE;
    Append("Failed!");
    return FALSE;
}

// ---------------------------------------------------------------- identification

BOOL CPelkTestSteps::RunIdentification(BOOL bBatteryHint)
{
    AddLine("Retrieving Pelk ID...");
    int nAddress = m_nAddress;
    WORD id = 0, model = 0, build = 0, hardware = 0;
    if (!m_comm.IdentifyDevice(id, model, build, hardware, nAddress)) {
        Append("Failed!");
        if (bBatteryHint)
            AddBatteryHint();
        return FALSE;
    }
    Append("Done!");
    AddLineF("   Pelk ID=%d; Address=%d", static_cast<int>(id), nAddress);
    // The model code is the firmware version; the build follows the point.
    AddLineF("   Pelk Firmware=%d.%d; Hardware=%d", static_cast<int>(model), static_cast<int>(build),
             static_cast<int>(hardware));

    AddLine("Retrieving Pelk RTC...");
    CTime clock;
    if (!m_comm.ReadClock(clock, nAddress)) {
        Append("Failed!");
        return FALSE;
    }
    Append("Done!");
    AddLineF("   Pelk time=%s", clock.Format(m_strTimeFormat).GetString());

    AddLine("Retrieving Pelk battery voltage...");
    if (model < kTwoBatteryModel) {
        double fMain = 0.0;
        if (!m_comm.RdBatteryVoltage(fMain, nAddress)) {
            Append("Failed!");
            return FALSE;
        }
        Append("Done!");
        AddLineF("   Main battery=%1.1fV", fMain);
        return TRUE;
    }
    double fMain = 0.0, fRtc = 0.0;
    if (!m_comm.RdBatteryVoltages(fMain, fRtc, nAddress)) {
        Append("Failed!");
        return FALSE;
    }
    Append("Done!");
    AddLineF("   Main battery=%1.1fV; RTC battery=%1.1fV", fMain, fRtc);
    return TRUE;
}

// ---------------------------------------------------------------- excitation

BOOL CPelkTestSteps::SwitchExcitation(BOOL bOn)
{
    const int nChannel = m_pEntry->GetPwrChannel();
    const int nDuration = m_pEntry->GetPwrDuration();
    if (nChannel == 0 || nDuration <= 0)
        return TRUE;
    AddLineF("Turn %s exitation voltage...", bOn ? "ON" : "OFF");
    if (!m_comm.SwitchPower(static_cast<BYTE>(nChannel - 1), bOn ? 1 : 0, 1, m_nAddress)) {
        Append("Failed!");
        AddBatteryHint();
        return FALSE;
    }
    Append("Done!");
    if (!bOn)
        return TRUE;
    AddLineF("Waiting %d seconds", nDuration);
    const std::time_t start = std::time(nullptr);
    do {
        SleepWithMessages(1000);
        Append(".");
    } while (std::time(nullptr) - start < nDuration);
    Append("Done!");
    return TRUE;
}

// ---------------------------------------------------------------- SDI-12

BOOL CPelkTestSteps::ExchangeSdi12(LPCTSTR command, CString& reply)
{
    BYTE args[CPelkPacket::MaxArgs] = {kSdi12PassThroughMode};
    const size_t nText = std::strlen(command);
    reply.Empty();
    if (nText + 1 > static_cast<size_t>(CPelkPacket::MaxArgs)) {
        reply = "Unknown error.";
        return FALSE;
    }
    std::memcpy(&args[1], command, nText);
    CPelkPacket packet;
    packet.SetCmd(kSdi12Command);
    packet.SetArgs(args, static_cast<int>(nText) + 1);
    m_comm.PrepPacket(packet, m_nAddress);
    packet.SetTimeout(kSdi12TimeoutMs);
    AddLineF("Executing SDI-12 command: '%s'...", command);
    if (!m_comm.ExecCmd(packet)) {
        switch (packet.GetLastError()) {
        case PELK_ERR_NO_RESPONSE:
            reply = "Fail sending SDI-12 cmd to the Pelk.";
            break;
        case PELK_ERR_CHECKSUM:
            reply = "Fail Checksum";
            break;
        case PELK_ERR_NAK:
            reply = "SDI-12 Sensor did not respond.";
            break;
        default:
            reply = "Unknown error.";
            break;
        }
        Append("Failed!");
        return FALSE;
    }
    for (int i = 0; i < packet.GetRespArgLen(); ++i)
        reply += static_cast<char>(packet.GetRespArg(i));
    Append("Done!");
    return TRUE;
}

BOOL CPelkTestSteps::RunExcited(BOOL (CPelkTestSteps::*step)())
{
    if (!CheckEntry())
        return FALSE;
    if (!SwitchExcitation(TRUE))
        return FALSE;
    const BOOL bResult = (this->*step)();
    if (!SwitchExcitation(FALSE))
        return FALSE;
    return bResult;
}

BOOL CPelkTestSteps::RunSdi12()
{
    return RunExcited(&CPelkTestSteps::RunSdi12Exchanges);
}

BOOL CPelkTestSteps::ExchangeSdi12Checked(LPCTSTR command, int nMinLength, CString& reply)
{
    if (!ExchangeSdi12(command, reply)) {
        AddLine(reply);
        return FALSE;
    }
    if (reply.GetLength() < nMinLength) {
        AddLine("Fail parsing SDI-12 result.");
        return FALSE;
    }
    return TRUE;
}

BOOL CPelkTestSteps::RunSdi12Exchanges()
{
    int nSdiAddress = m_pEntry->GetDevAddr();
    CString reply;
    if (nSdiAddress == kAddressQueryAddress) {
        if (!ExchangeSdi12Checked("?!", kAddressReplyMin, reply))
            return FALSE;
        nSdiAddress = reply[0] - '0';
        m_pEntry->SetDevAddr(nSdiAddress);
    }
    const char address = static_cast<char>(nSdiAddress + '0');

    CString command;
    command.Format("%cI!", address);
    if (!ExchangeSdi12Checked(command, kIdentReplyMin, reply))
        return FALSE;
    AddLine(reply);
    AddLineF("   SDI-12 Address: %s", reply.Mid(0, 1).GetString());
    AddLineF("   SDI-12 Version: %s", reply.Mid(1, 2).GetString());
    AddLineF("   Sensor Vendor : %s", reply.Mid(3, 8).GetString());
    AddLineF("   Sensor Model  : %s", reply.Mid(11, 6).GetString());
    AddLineF("   Sensor Version: %s", reply.Mid(17, 3).GetString());
    AddLineF("   Sensor Option : %s", reply.Mid(20, reply.GetLength() - 22).GetString());

    command.Format("%cM!", address);
    if (!ExchangeSdi12Checked(command, kMeasureReplyMin, reply))
        return FALSE;
    AddLine(reply);
    AddLineF("   SDI-12 Address : %s", reply.Mid(0, 1).GetString());
    AddLineF("   Sample Duration: %s", reply.Mid(1, 3).GetString());
    AddLineF("   Num Parameters : %s", reply.Mid(4, 1).GetString());
    const char count = reply[4];
    m_nSdi12ParmCount = count >= '0' && count <= '9' ? count - '0' : -1;
    return TRUE;
}

// ---------------------------------------------------------------- analog

BOOL CPelkTestSteps::RunAnalog()
{
    return RunExcited(&CPelkTestSteps::ReadAnalogParameters);
}

BOOL CPelkTestSteps::ReadAnalogParameters()
{
    if (!HasParameters())
        return FALSE;
    const CKiv_DevParmArray& parms = m_pEntry->GetDefParmList();
    for (int i = 0; i < parms.GetSize(); ++i) {
        const CKiv_DevParm* pParm = parms.GetAt(i);
        const int nChannel = pParm->GetChannelIndex();
        const BOOL bDiff = pParm->IsDiffChannel();
        const int nSetCode = nChannel < 8 ? 5 : 6;
        const CString name = pParm->GetChannelName();
        AddLineF("Reading %s...", name.GetString());
        CDWordArray values;
        if (!ReadWithRetry([&]() { return m_comm.RdAnalogChannels(values, nSetCode, m_nAddress, bDiff); })) {
            if (i == 0)
                AddBatteryHint();
            return FALSE;
        }
        Append("Done!");
        const int nValue = bDiff ? (nChannel / 2) & 3 : nChannel & 7;
        if (nValue >= values.GetSize()) {
            AddLine("Bad reading! Sensor may not be connected.");
            return FALSE;
        }
        const double fMilliVolts = static_cast<DWORD>(values[nValue]) / 1000.0;
        double x = fMilliVolts;
        CString shown;
        if (m_pEntry->GetType() == kDevTypeMillivolt) {
            shown.Format("%1.2f mV", x);
        } else {
            if (m_pEntry->m_fResistor <= 0.0F) {
                AddLine("Bad sense resistor.");
                return FALSE;
            }
            x = fMilliVolts / m_pEntry->m_fResistor;
            shown.Format("%1.2f mA", x);
        }
        AddLineF("   %s = %s", name.GetString(), shown.GetString());

        const CKiv_DevArgArray& args = pParm->m_ArgList;
        auto arg = [&args](int n) { return n < args.GetSize() ? static_cast<double>(args.GetAt(n)->m_fValue) : 0.0; };
        double y = 0.0;
        if (m_pEntry->GetSubType() == 1) {
            y = arg(0) + arg(1) * x + arg(2) * x * x;
        } else {
            // The scaling maps the input span a0..a2 onto a1..a3; without a
            // span there is no scaling to apply.
            if (args.GetSize() < 4 || arg(2) == arg(0)) {
                AddLine("Bad coefficients.");
                return FALSE;
            }
            y = (x - arg(0)) / (arg(2) - arg(0)) * (arg(3) - arg(1)) + arg(1);
        }
        CParmDB& db = GetParmDB();
        AddLineF("   %s = %1.2f %s", db.GetNIDGroupName(pParm->m_dwNID).GetString(), y,
                 db.GetNIDItemName(pParm->m_dwNID).GetString());
        if (m_pEntry->GetType() == kDevTypeCurrent && x < 1.0) {
            AddLine("Bad reading! Sensor may not be connected.");
            return FALSE;
        }
    }
    return TRUE;
}

// ---------------------------------------------------------------- battery

BOOL CPelkTestSteps::RunBattery()
{
    if (!CheckEntry())
        return FALSE;
    AddLine("Reading battery voltage...");
    double v = 0.0;
    if (!ReadWithRetry([&]() { return m_comm.RdBatteryVoltage(v, m_nAddress); }))
        return FALSE;
    Append("Done!");
    AddLine("");
    AddLineF("Pelk battery voltage = %1.1f V", v);
    if (v < kBadBatteryV) {
        AddLine("");
        AddLine("Bad battery voltage.");
        return FALSE;
    }
    if (v < kCriticalBatteryV) {
        AddLine("");
        AddLine("Battery voltage is below critial level.");
    } else if (v < kFullBatteryV) {
        AddLine("");
        AddLine("Battery may not be fully charged");
    }
    return TRUE;
}

// ---------------------------------------------------------------- counter

BOOL CPelkTestSteps::RunCounter(BOOL bRain)
{
    if (!CheckEntry() || !HasParameters())
        return FALSE;
    AddLine(bRain ? "Reading rain counter..." : "Reading pulse counter...");
    WORD nCount = 0;
    BYTE perTip = 0, unit = 0;
    if (!ReadWithRetry([&]() { return m_comm.RdPulseCounter(nCount, perTip, unit, m_nAddress); }))
        return FALSE;
    Append("Done!");
    AddLine("");
    AddLineF(bRain ? "Number of tips = %d" : "Number of pulse = %d", static_cast<int>(nCount));
    const CKiv_DevParm* pParm = m_pEntry->GetDefParmList().GetAt(0);
    if (pParm->m_ArgList.GetSize() == 0) {
        AddLine("Bad coefficients.");
        return FALSE;
    }
    const CKiv_DevArg* pGain = pParm->m_ArgList.GetAt(0);
    const double value = nCount * static_cast<double>(pGain->m_fValue);
    const int nPrec = pGain->m_nPrec == 0 ? kCounterDefaultPrec : pGain->m_nPrec;
    AddLineF(bRain ? "Total rain = %1.*f %s" : "Value = %1.*f %s", nPrec, value,
             GetParmDB().GetShortUnitName(pParm->m_dwNID).GetString());
    return TRUE;
}

// ---------------------------------------------------------------- thermistors

namespace {

BOOL ReportTemperature(CCommHistory& output, double t)
{
    output.AppendToLine("Done!");
    output.AddLine("");
    CString line;
    line.Format("Temperature = %1.2f C", t);
    output.AddLine(line);
    if (t < kUnconnectedThermistorC) {
        output.AddLine("");
        output.AddLine("Thermister may not be connected.");
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL CPelkTestSteps::RunThermistor10K()
{
    if (!CheckEntry() || !HasParameters())
        return FALSE;
    AddLine("Reading thermister temperature...");
    const int nChannel = m_pEntry->GetDefParmList().GetAt(0)->m_nDevAddr;
    double t = 0.0;
    auto read = [&]() -> BOOL {
        if (nChannel >= kPlainThermistorAddress)
            return m_comm.RdTempC(t, nChannel, m_nAddress);
        float fDegC = 0.0F;
        if (!m_comm.RdTempCExtCkt(fDegC, nChannel, m_pEntry->m_fResistor, kThermistorSecondValue, m_nAddress))
            return FALSE;
        t = fDegC;
        return TRUE;
    };
    if (!ReadWithRetry(read))
        return FALSE;
    return ReportTemperature(m_output, t);
}

BOOL CPelkTestSteps::RunGenericThermistor()
{
    if (!CheckEntry() || !HasParameters())
        return FALSE;
    const CKiv_DevParm* pParm = m_pEntry->GetDefParmList().GetAt(0);
    if (pParm->m_ArgList.GetSize() != 3) {
        AddLine("Bad coefficients.");
        return FALSE;
    }
    AddLine("Reading thermister temperature...");
    CCommKorvane::GenThermistorRequest request;
    request.nChannel = pParm->m_nDevAddr;
    request.fResistor = m_pEntry->m_fResistor;
    request.fSecond = static_cast<float>(kThermistorSecondValue);
    for (int i = 0; i < 3; ++i)
        request.coefficients[i] = pParm->m_ArgList.GetAt(i)->m_fValue;
    request.nAddress = m_nAddress;
    if (!ReadWithRetry([&]() { return m_comm.RdTempCGenThermistor(request); }))
        return FALSE;
    return ReportTemperature(m_output, request.fDegC);
}
