#include "model/PelkConnectionTest.h"

#include "comm/CCommConnection.h"
#include "comm/CCommOption.h"
#include "comm/CCommPortInfo.h"
#include "comm/CommChain.h"
#include "comm/CommHistory.h"
#include "model/PelkTestSteps.h"

namespace {

struct KindTexts {
    const char* caption;
    int nState;
    const char* running;
    const char* done;
};

// Indexed by the test kind. The Modbus and unknown kinds run no step.
constexpr KindTexts kKinds[] = {
    {"Test Data Logger", 3, "Retrieving Pelk information...", "Pelk information retrieved"},
    {"Test SDI-12 Sensor", 4, "Retrieving SDI-12 sensor information...", "SDI-12 sensor information retrieved"},
    {"Test RS-232/RS-485 Sensor", 5, "Retrieving serial sensor information...", "Serial sensor information retrieved"},
    {"Test Analog Sensor", 6, "Reading analog sensor...", "Analog sensor read"},
    {"Test Pelk Battery", 7, "Reading battery voltage...", "Battery voltage read"},
    {"Test Rain Gauge", 8, "Reading rain counter...", "Rain counter read"},
    {"Test 10K Thermister", 9, "Reading thermister temperature...", "Thermister temperature read"},
    {"Test Generic Thermister", 10, "Reading thermister temperature...", "Thermister temperature read"},
    {"Test Modbus Sensor", 14, nullptr, nullptr},
    {"Test NMEA183 Sensor", 11, "Retrieving NMEA183 message...", "NMEA183 device message retrieved"},
    {"Test Pulse Count Sensor", 12, "Reading pulse counter...", "Pulse counter read"},
    {"Unknown Test", 14, nullptr, nullptr},
};
constexpr int kNumKinds = static_cast<int>(sizeof(kKinds) / sizeof(kKinds[0]));

const KindTexts& TextsOf(int nKind)
{
    return kKinds[nKind >= 0 && nKind < kNumKinds ? nKind : CPelkConnectionTest::KIND_UNKNOWN];
}

const char* EstablishedText(int nType)
{
    switch (nType) {
    case 0: case 7: case 9: case 10: case 11:
        return "Pelk connection established";
    case 1: case 2: case 3: case 4: case 8:
        return "Connection established";
    case 5: case 6:
        return "IRDA connection established";
    case 12: case 13:
        return "7320-Pelk connection established";
    case 14: case 15: case 20: case 21: case 22: case 23:
        return "7330-Pelk connection established";
    case 16: case 17: case 18: case 19:
        return "7340-Pelk connection established";
    case 24: case 25:
        return "7345-Pelk connection established";
    case 26: case 27:
        return "7335-Pelk connection established";
    case 28: case 29:
        return "7350-Pelk connection established";
    case 30: case 31:
        return "7355-Pelk connection established";
    case 32: case 33:
        return "7360-Pelk connection established";
    case 34: case 35:
        return "Kesta80 connection established";
    case 36: case 37:
        return "Kesta80C connection established";
    case 38: case 39:
        return "Kesta80R connection established";
    case 40: case 41:
        return "Kesta80I connection established";
    default:
        return "";
    }
}

} // namespace

CPelkConnectionTest::CPelkConnectionTest(int nKind, CCommOption* pOption, CCommPortInfo& portInfo,
                                         CKiv_DevLibNode* pEntry, CPelkTestOutput& output)
    : m_nKind(nKind), m_pOption(pOption), m_portInfo(portInfo), m_pEntry(pEntry), m_output(output)
{
}

CString CPelkConnectionTest::KindCaption(int nKind)
{
    return TextsOf(nKind).caption;
}

int CPelkConnectionTest::StepState() const
{
    return TextsOf(m_nKind).nState;
}

BOOL CPelkConnectionTest::IsTcpFirstHop() const
{
    const CCommConnection* pFirst = m_pOption != nullptr ? m_pOption->GetConnection(0) : nullptr;
    return pFirst != nullptr && pFirst->IsTcp();
}

void CPelkConnectionTest::Start()
{
    m_lines[0] = "Opening COM port...";
}

void CPelkConnectionTest::RunState()
{
    switch (m_nState) {
    case STATE_OPEN_PORT:
        OpenPort();
        break;
    case STATE_OPEN_CHAIN:
        OpenChain();
        break;
    case STATE_CLOSE:
        HangUpAndClose();
        m_lines[3] = "Connection closed";
        m_marks[3] = MARK_CHECK;
        Finish(TRUE);
        break;
    default:
        if (m_nState >= 3 && m_nState <= 12)
            RunStep();
        break;
    }
}

void CPelkConnectionTest::OpenPort()
{
    m_lines[0] = MakeOpenLinkText(m_pOption, m_portInfo);
    if (!OpenCommLink(&m_comm, m_pOption, m_portInfo, &m_output)) {
        m_marks[0] = MARK_CROSS;
        // A socket or port that half opened is let go all the same.
        m_comm.Close();
        Finish(FALSE);
        return;
    }
    m_marks[0] = MARK_CHECK;
    m_lines[0] = IsTcpFirstHop() ? "Socket opened" : "COM port opened";
    m_lines[1] = "Connecting to the Pelk...";
    m_nState = STATE_OPEN_CHAIN;
}

void CPelkConnectionTest::OpenChain()
{
    int nFirstPort = 1;
    int nError = CHAIN_OK;
    BOOL bNoAction = FALSE;
    const BOOL bOpened = OpenConnection(nFirstPort, nError, bNoAction, &m_comm, m_pOption, m_portInfo, &m_output,
                                        TRUE);
    m_bNoActionHop = bNoAction;
    if (!bOpened) {
        m_marks[1] = MARK_CROSS;
        // Whatever the chain had dialled or routed before the failing hop is
        // hung up and closed, not left connected behind a closed port.
        HangUpAndClose();
        Finish(FALSE);
        return;
    }
    // Commands go to the first hop's port number, or to the port of the last
    // logger route that switched through.
    const int nHops = m_pOption != nullptr ? m_pOption->GetConnectionCount() : 0;
    for (int i = 0; i < nHops; ++i) {
        const CCommConnection* pHop = m_pOption->GetConnection(i);
        if (pHop != nullptr && (i == 0 || pHop->GetType() == CONN_PELK_ROUTE))
            m_nLoggerAddress = pHop->GetPortNo();
    }
    const CCommConnection* pFirst = nHops > 0 ? m_pOption->GetConnection(0) : nullptr;
    if (m_bNoActionHop) {
        m_lines[1] = "";
    } else {
        m_marks[1] = MARK_CHECK;
        m_lines[1] = pFirst != nullptr ? EstablishedText(pFirst->GetType()) : "";
    }
    m_nState = StepState();
    if (TextsOf(m_nKind).running != nullptr)
        m_lines[2] = TextsOf(m_nKind).running;
}

void CPelkConnectionTest::RunStep()
{
    const int nStepState = m_nState;
    if (!RunKindStep()) {
        m_marks[2] = MARK_CROSS;
        HangUpAndClose();
        Finish(FALSE);
        return;
    }
    m_marks[2] = MARK_CHECK;
    m_lines[2] = TextsOf(m_nKind).done != nullptr ? TextsOf(m_nKind).done : "";
    m_lines[3] = "Closing connection...";
    if (nStepState == 6)
        m_bVerifyReadings = TRUE;
    m_nState = STATE_CLOSE;
}

BOOL CPelkConnectionTest::RunKindStep()
{
    CPelkTestSteps steps(m_comm, m_nLoggerAddress, m_pEntry, m_output);
    steps.SetTimeFormat(m_strTimeFormat);
    BOOL bPassed = FALSE;
    switch (m_nState) {
    case 3:
        bPassed = steps.RunLoggerInfo();
        break;
    case 4:
    case 11:
        // The NMEA 0183 sensor answers the same identification and
        // measurement exchange as an SDI-12 one.
        bPassed = steps.RunSdi12();
        break;
    case 5:
        bPassed = steps.RunSerialSensor();
        break;
    case 6:
        bPassed = steps.RunAnalog();
        break;
    case 7:
        bPassed = steps.RunBattery();
        break;
    case 8:
        bPassed = steps.RunCounter(TRUE);
        break;
    case 9:
        bPassed = steps.RunThermistor10K();
        break;
    case 10:
        bPassed = steps.RunGenericThermistor();
        break;
    case 12:
        bPassed = steps.RunCounter(FALSE);
        break;
    default:
        break;
    }
    if (steps.GetSdi12ParmCount() >= 0 || m_nState == 4 || m_nState == 11)
        m_nSdi12ParmCount = steps.GetSdi12ParmCount();
    return bPassed;
}

void CPelkConnectionTest::HangUpAndClose()
{
    CloseConnection(&m_comm, m_pOption, &m_output);
    while (m_comm.IsOpen() && m_comm.Close() != 0) {
    }
}

void CPelkConnectionTest::Finish(BOOL bPassed)
{
    if (m_nState == STATE_FINISHED)
        return;
    m_nState = STATE_FINISHED;
    m_result = bPassed ? RESULT_PASSED : RESULT_FAILED;
    m_output.SetTextColor(bPassed ? PassedColor : FailedColor);
    m_output.AddLine("");
    m_output.AddLine(bPassed ? "Test passed!" : "Test failed!");
}
