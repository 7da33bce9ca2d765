// The SonTek recorder and ADCM files: the input is a selector byte and the
// file. The low two bits of the selector pick the reader: 0 and 1 the
// recorder file as type 1 (38-byte records) or type 2 (39-byte records),
// 2 the ADCM file, 3 the recorder file with a type it does not know.
//
// What must hold: an open status is one of the documented codes; a recorder
// file that opens has as many records as whole ones fit in it and gives
// each record in file order, sync byte and size byte as they must be, and
// never more than it counted; an ADCM file gives at most one record per 41
// bytes after its headers; every sample's values are finite.

#include "FuzzSupport.h"

#include "protocols/CAdcmFile.h"
#include "protocols/CSontekFile.h"

#include <cmath>
#include <cstdlib>

namespace {

void CheckFinite(CSontekSample& sample)
{
    for (UINT position = 0; position < 10; ++position) {
        if (!std::isfinite(sample.GetValue(position)->GetValue()))
            std::abort();
    }
    for (int group : {3, 5, 8, 14, 16, 179}) {
        if (!std::isfinite(sample.GetParmValue(DWORD(group) << 16)->GetValue()))
            std::abort();
    }
}

void ReadRecorderFile(const std::string& path, int nType, const uint8_t* file, size_t size)
{
    CSontekFile reader;
    const WORD nStatus = reader.DFOpen(path.c_str(), nType, 0);
    switch (nStatus) {
    case CSontekFile::SONTEK_OK:
    case CSontekFile::SONTEK_NO_RECORD:
        break;
    case CSontekFile::SONTEK_UNKNOWN_TYPE:
        if (nType == CSontekFile::kTypeMD || nType == CSontekFile::kTypeADV || reader.ReadRecord(0) != nullptr)
            std::abort();
        return;
    default:
        std::abort();
    }
    const int nRecordSize = reader.GetRecordSize();
    if (reader.GetNumLogged() != int(size / size_t(nRecordSize)) ||
        (nStatus == CSontekFile::SONTEK_OK) != (reader.GetNumLogged() > 0))
        std::abort();
    int nRead = 0;
    while (CSontekSample* sample = reader.ReadRecord(0)) {
        const uint8_t* record = file + size_t(nRead) * size_t(nRecordSize);
        if (++nRead > reader.GetNumLogged() || record[0] != CSontekSample::kSyncChar || record[1] != nRecordSize)
            std::abort();
        CheckFinite(*sample);
    }
}

void ReadAdcmFile(const std::string& path, size_t size)
{
    CAdcmFile reader;
    const WORD nStatus = reader.Open(path.c_str());
    if (nStatus != CAdcmFile::ADCM_OK) {
        if (nStatus != CAdcmFile::ADCM_BAD_FILE || reader.ReadRecord() != nullptr)
            std::abort();
        return;
    }
    constexpr size_t kLeastRecord = CAdcmFile::kLongRecordBytes + CAdcmFile::kNoiseBytes + 1;
    const size_t nMostRecords = (size - size_t(reader.GetHeaderSize())) / kLeastRecord;
    size_t nRead = 0;
    while (CSontekSample* sample = reader.ReadRecord()) {
        if (++nRead > nMostRecords)
            std::abort();
        CheckFinite(*sample);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int nReader = input.TakeByte() & 0x03;
    const std::string path = fuzz::WriteInput("input.arg", input.Data(), input.Size());
    if (nReader == 2)
        ReadAdcmFile(path, input.Size());
    else
        ReadRecorderFile(path, nReader == 3 ? 3 : nReader + 1, input.Data(), input.Size());
    return 0;
}
