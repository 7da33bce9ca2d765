#include "drivers/instruments/hydro/SontekRecordReader.h"

#include "protocols/CAdcmFile.h"
#include "protocols/CSontekFile.h"

namespace {

class CSampleFileReader : public CSontekRecordReader {
public:
    CSampleFileReader(const CString& path, int nModel) : m_status(m_file.DFOpen(path, nModel, 0)) {}

    WORD GetOpenStatus() const override { return m_status; }
    CSontekSample* ReadRecord() override { return m_file.ReadRecord(0); }
    void Close() override { m_file.Close(); }

private:
    CSontekFile m_file;
    WORD m_status;
};

class CAdcmFileReader : public CSontekRecordReader {
public:
    explicit CAdcmFileReader(const CString& path) : m_status(m_file.Open(path)) {}

    WORD GetOpenStatus() const override { return m_status; }
    CSontekSample* ReadRecord() override { return m_file.ReadRecord(); }
    void Close() override { m_file.Close(); }

private:
    CAdcmFile m_file;
    WORD m_status;
};

} // namespace

std::unique_ptr<CSontekRecordReader> OpenSontekSampleFile(const CString& path, int nModel)
{
    return std::make_unique<CSampleFileReader>(path, nModel);
}

std::unique_ptr<CSontekRecordReader> OpenSontekAdcmFile(const CString& path)
{
    return std::make_unique<CAdcmFileReader>(path);
}
