// Adapter and node operations on calibration and readings: the calibration
// points of each gain, the polynomial coefficients, the mV offset, the
// live readings and the node's temperature offset. Each runs on the route
// of the chain's first hop (see CCommOrraAdapter.cpp for the session).

#include "comm/CAx485Modbus.h"
#include "comm/CCommOrra.h"
#include "core/SleepWithMessages.h"

#include <array>

namespace {

// Pause between the mV and the concentration read of a calibration point
// on the logger route, where the session as a whole is also paced.
constexpr DWORD kCalReadPauseMs = 500;
constexpr std::array<char, 3> kCoefNames = {'a', 'b', 'c'};

// Calibration registers are laid out by gain code; a gain other than 10
// and 100 is taken as 1, as the general page passes the adapter's raw gain.
int CalGainCode(int nGain)
{
    if (nGain == 10)
        return 1;
    if (nGain == 100)
        return 2;
    return 0;
}

// A text with one number or letter put in; "%%d" and "%%s" in a failure
// format survive as the code and its text of RunModbusStep.
template <class T>
CString WithItem(const char* format, T item)
{
    CString text;
    text.Format(format, item);
    return text;
}

} // namespace

struct CCommOrra::AdapterFloatRead {
    int (CAx485Modbus::*read)(float&);
    LPCTSTR progressText;
    LPCTSTR logText;
    const char* failFormat;
};

// ---------------------------------------------------------------- calibration points

BOOL CCommOrra::RdAdapterCalPoint(int nPoint, int nGain, float& mV, float& conc, int nAddress, int nModbusAddr,
                                  CProgressDisplay* pProgress)
{
    const int gainCode = CalGainCode(nGain);
    return RunAdapterOperation(
        ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL bViaPelk) {
            if (!RunModbusStep(pProgress, WithItem("Reading cal point%d mV...", nPoint), nullptr,
                               WithItem("Fail reading Ax-RS485 Point%d mV - Ecode = %%d - %%s", nPoint),
                               [&] { return reg.RdCalMv(nPoint, gainCode, mV); }))
                return FALSE;
            if (bViaPelk)
                SleepWithMessages(kCalReadPauseMs);
            return RunModbusStep(pProgress, WithItem("Reading cal point%d Conc...", nPoint), nullptr,
                                 WithItem("Fail reading Ax-RS485 Point%d conc - Ecode = %%d - %%s", nPoint),
                                 [&] { return reg.RdCalConc(nPoint, gainCode, conc); });
        });
}

BOOL CCommOrra::WrAdapterCalPoint(int nPoint, int nGain, float mV, float conc, int nAddress, int nModbusAddr,
                                  CProgressDisplay* pProgress)
{
    const int gainCode = CalGainCode(nGain);
    return RunAdapterOperation(
        ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL) {
            return RunModbusStep(pProgress, WithItem("Writing cal point%d mV...", nPoint), nullptr,
                                 WithItem("Fail writing Ax-RS485 Point%d mV - Ecode = %%d - %%s", nPoint),
                                 [&] { return reg.WrCalMv(nPoint, gainCode, mV); }) &&
                   RunModbusStep(pProgress, WithItem("Writing cal point%d Conc...", nPoint), nullptr,
                                 WithItem("Fail writing Ax-RS485 Point%d Conc - Ecode = %%d - %%s", nPoint),
                                 [&] { return reg.WrCalConc(nPoint, gainCode, conc); });
        });
}

// ---------------------------------------------------------------- polynomial

BOOL CCommOrra::RdAdapterPoly(float& a, float& b, float& c, int nAddress, int nModbusAddr,
                              CProgressDisplay* pProgress)
{
    const std::array<float*, 3> values = {&a, &b, &c};
    return RunAdapterOperation(
        ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL) {
            for (int i = 0; i < 3; ++i) {
                if (!RunModbusStep(pProgress, WithItem("Reading polynominal coefficient %c...", kCoefNames[i]), nullptr,
                                   WithItem("Fail reading polynomial coefficient %c - Ecode = %%d - %%s", kCoefNames[i]),
                                   [&] { return reg.RdPolyCoef(*values[i], i); }))
                    return FALSE;
            }
            return TRUE;
        });
}

BOOL CCommOrra::WrAdapterPoly(float a, float b, float c, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    const std::array<float, 3> values = {a, b, c};
    return RunAdapterOperation(
        ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL) {
            for (int i = 0; i < 3; ++i) {
                if (!RunModbusStep(pProgress, nullptr, WithItem("Writing coefficient %c...", kCoefNames[i]),
                                   WithItem("Fail writing coefficient %c - Ecode = %%d - %%s", kCoefNames[i]),
                                   [&] { return reg.WrPolyCoef(values[i], i); }))
                    return FALSE;
            }
            return TRUE;
        });
}

// ---------------------------------------------------------------- offsets

BOOL CCommOrra::SetAdapterMvOffset(int nSet, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(
        ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL bViaPelk) {
            if (nSet == 0)
                return RunModbusStep(pProgress, "Clearing mV offset...", "Clear mV offset...",
                                     "Fail clearing mV offset - Ecode = %d - '%s'",
                                     [&] { return reg.WrMvOffset(FALSE); });
            const char* failFormat = bViaPelk ? "Fail reading and setting mv offset - Ecode = %d - '%s'"
                                              : "Fail reading and setting mV offset - Ecode = %d - '%s'";
            return RunModbusStep(pProgress, "Reading and setting mV offset...", "Read and set mV offset...",
                                 failFormat, [&] { return reg.WrMvOffset(TRUE); });
        });
}

BOOL CCommOrra::WrZNodeTempOffset(float fOffset, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    return RunAdapterOperation(ChooseRS485Route(), nAddress, nModbusAddr, TRUE, pProgress,
                               [&](CAx485Modbus& reg, BOOL) {
                                   return RunModbusStep(pProgress, "Writing temperature offset...", nullptr,
                                                        "Fail writing Z-Node FR Temperature offset- Ecode = %d - %s",
                                                        [&] { return reg.WrTempOffset(fOffset); });
                               });
}

// ---------------------------------------------------------------- live readings

BOOL CCommOrra::RdAdapterFloat(const AdapterFloatRead& read, float& value, int nAddress, int nModbusAddr,
                               CProgressDisplay* pProgress)
{
    const int route = ChooseRS485Route();
    if (route < 0)
        return FALSE;
    // Cleared first, so that a session that fails before its read does not
    // leave an earlier operation's frames on view as this one's.
    m_lastModbusReq[0] = 0;
    m_lastModbusResp[0] = 0;
    return RunAdapterOperation(route, nAddress, nModbusAddr, TRUE, pProgress, [&](CAx485Modbus& reg, BOOL) {
        return RunKeptRead(reg, pProgress, read.progressText, read.logText, read.failFormat, TRUE,
                           [&] { return (reg.*read.read)(value); });
    });
}

BOOL CCommOrra::RdAdapterRTmV(float& mV, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    static constexpr AdapterFloatRead kRead{&CAx485Modbus::RdRTmV, "Reading RT mV...", "Read RT mV...",
                                            "Fail reading Ax-RS485 RT mV - Ecode = %d - %s"};
    return RdAdapterFloat(kRead, mV, nAddress, nModbusAddr, pProgress);
}

BOOL CCommOrra::RdAdapterMvOffset(float& mV, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    static constexpr AdapterFloatRead kRead{&CAx485Modbus::RdMvOffset, "Reading mV offset...", "Read mV offset...",
                                            "Fail reading Ax-RS485 mV offset - Ecode = %d - %s"};
    return RdAdapterFloat(kRead, mV, nAddress, nModbusAddr, pProgress);
}

BOOL CCommOrra::RdAdapterRTValue(float& value, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    static constexpr AdapterFloatRead kRead{&CAx485Modbus::RdRTValue, "Reading RT value...", "Read RT Conc...",
                                            "Fail reading Ax-RS485 RT value - Ecode = %d - %s"};
    return RdAdapterFloat(kRead, value, nAddress, nModbusAddr, pProgress);
}

BOOL CCommOrra::RdZNodeTemp(float& temp, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    static constexpr AdapterFloatRead kRead{&CAx485Modbus::RdTemperature, "Reading temperature...",
                                            "Read Temperature...",
                                            "Fail reading Z-Node FR Temperature - Ecode = %d - %s"};
    return RdAdapterFloat(kRead, temp, nAddress, nModbusAddr, pProgress);
}

BOOL CCommOrra::RdZNodeTempOffset(float& offset, int nAddress, int nModbusAddr, CProgressDisplay* pProgress)
{
    static constexpr AdapterFloatRead kRead{&CAx485Modbus::RdTempOffset, "Reading temperature Offset...",
                                            "Read Temperature Offset...",
                                            "Fail reading Z-Node FR Temperature Offset - Ecode = %d - %s"};
    return RdAdapterFloat(kRead, offset, nAddress, nModbusAddr, pProgress);
}
