// Laboratory result reports read into a register table. The first byte
// picks the reader (0 a Dorevor run summary, 1 an Agilent CSV report, 2 a
// Chromeleon quantitation report); the rest is the file.
//
// What must hold: a refused report leaves every register as it was; a read
// report leaves every register a defined sample: a number read (status 0),
// or one of the markers with its status (-1.0 with 1, -5.0 with 4, -7.0
// with 0x20), never a value that is not finite. A compound a report names
// twice keeps the error bit of a first value that did not read when a
// later one does, so status 4 may carry any number.

#include "FuzzSupport.h"

#include "drivers/instruments/lab/LabResultFiles.h"
#include "model/CModbusServerSettings.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kUntouchedValue = -3.0;
constexpr DWORD kUntouchedStatus = CTimeStampData::kNoData;

// Names the seeds use, a date-time register and a register named only by
// the (empty) parameter library.
void FillRegisters(CModbusRegArray& regs)
{
    const char* names[] = {"Benzene", "Ethyl Benzene", "Toluene", "Ethylbenzene", "", "Xylene"};
    DWORD dwNID = 0x00020001;
    for (const char* name : names) {
        auto* pReg = new CModbusReg(dwNID);
        pReg->m_strCustName = name;
        pReg->m_Value = CTimeStampData(kUntouchedStatus, CTime(1000), kUntouchedValue);
        regs.Add(pReg);
        dwNID += 0x00010000;
    }
    auto* pDateTime = new CModbusReg(0x00010000);
    pDateTime->m_Value = CTimeStampData(kUntouchedStatus, CTime(1000), kUntouchedValue);
    regs.Add(pDateTime);
}

bool IsDefinedSample(const CTimeStampData& sample)
{
    const double dValue = sample.GetValue();
    if (!std::isfinite(dValue))
        return false;
    switch (sample.GetStatus()) {
    case 0:
        return true;
    case CTimeStampData::kNotValid:
        return dValue == -1.0;
    case CTimeStampData::kError:
        return true;
    case CTimeStampData::kDisabled:
        return dValue == -7.0;
    default:
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    const std::string path = fuzz::WriteInput("report.txt", input.Data(), input.Size());

    CModbusRegArray regs;
    FillRegisters(regs);
    int nResult = 0;
    switch (selector % 3) {
    case 0:
        nResult = ReadRQLSumFile(path.c_str(), regs);
        break;
    case 1:
        nResult = ReadAgilentCSVFile(path.c_str(), regs);
        break;
    default:
        nResult = ReadChromeleonTSVFile(path.c_str(), regs);
        break;
    }
    if (nResult != 0 && nResult != 1)
        std::abort();
    for (int i = 0; i < regs.GetSize(); ++i) {
        const CTimeStampData& sample = regs.GetAt(i)->m_Value;
        if (nResult == 0 && (sample.GetValue() != kUntouchedValue || sample.GetStatus() != kUntouchedStatus))
            std::abort();
        if (nResult == 1 && !IsDefinedSample(sample))
            std::abort();
    }
    return 0;
}
