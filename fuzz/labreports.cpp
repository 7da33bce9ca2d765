// Laboratory result files of the XML, ESR and Tracefinder kinds read into a
// register table. The first byte picks the reader (0 a biomonitor data
// file, 1 a QuantitationReport, 2 an ESR export, 3 a Tracefinder report);
// the rest is the file.
//
// What must hold: a refused file leaves every register as it was; a read
// file leaves every register a defined sample: a number read (status 0),
// or a marker with its status (-1.0 with 1, -5.0 or -6.0 with 4), never a
// value that is not finite. A register a file names twice keeps the error
// bit of a first value that did not read when a later one does, so status
// 4 may carry any number.

#include "FuzzSupport.h"

#include "drivers/instruments/lab/LabResultFiles.h"
#include "model/CModbusServerSettings.h"

#include <cmath>
#include <cstdlib>

namespace {

constexpr double kUntouchedValue = -3.0;
constexpr DWORD kUntouchedStatus = CTimeStampData::kNoData;

// Tags and names the seeds use, with forms each reader refuses.
void FillRegisters(CModbusRegArray& regs)
{
    struct Entry {
        const char* name;
        const char* tag;
    };
    const Entry entries[] = {
        {"Benzene", "WaterQualityData/Benzene"},
        {"Toluene", "ToxEvalNeuralDataIndividualToxicity/Tox.Fish03"},
        {"Xylene", "PreProcessorData/Activity.Fish03"},
        {"Benzene", "Benzene/Amount"},
        {"Toluene", "Benzene/Conc"},
        {"Ethyl", "Conc"},
        {"", "/"},
        {"", "PreProcessorData/.Fish01"},
    };
    DWORD dwNID = 0x00020001;
    for (const Entry& entry : entries) {
        auto* pReg = new CModbusReg(dwNID);
        pReg->m_strCustName = entry.name;
        pReg->m_strXMLTag = entry.tag;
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
    switch (selector % 4) {
    case 0:
        nResult = ParseBivioDataFile(path.c_str(), regs);
        break;
    case 1:
        nResult = ParseQRFile(path.c_str(), regs);
        break;
    case 2:
        nResult = ParseESRFile(path.c_str(), regs);
        break;
    default:
        nResult = ReadTracefinderCSVFile(path.c_str(), regs);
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
