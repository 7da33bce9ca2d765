// The NDBC/GLOS and CAP XML outputs of a report, fed with the texts and
// samples of the input: the station, the global tags, each item's tags and
// CAP texts, its samples' status, time and value. Whatever the texts hold,
// every file written must be well-formed XML in its declared encoding
// (read back with Qt's XML reader), or the run aborts.
//
// Input: a selector byte (bit 0 GLOS rather than NDBC, bit 1 continue from
// the last time, bit 2 flagged values tagged, bit 3 tp001 doubled as
// wtmp1), then texts (a length byte and its bytes) and numbers as the
// harness takes them below.

#include "FuzzSupport.h"

#include "core/CTimeStampData.h"
#include "reports/output/CapXmlWriter.h"
#include "reports/output/NdbcXmlWriter.h"
#include "reports/output/ReportExportTable.h"

#include <QByteArray>
#include <QFile>
#include <QXmlStreamReader>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

CString TakeXmlWriterText(fuzz::CInput& input)
{
    const auto bytes = input.TakeCounted();
    const std::string text(bytes.begin(), bytes.end());
    // The program's strings end at their first NUL.
    return CString(text.c_str());
}

DWORD TakeXmlWriterWord(fuzz::CInput& input)
{
    DWORD value = 0;
    for (int i = 0; i < 4; ++i)
        value |= static_cast<DWORD>(input.TakeByte()) << (8 * i);
    return value;
}

// Sample times near one day of 2024, so that rows meet the
// continue-from-last time and the earliest usable time from both sides.
LONG TakeXmlWriterTime(fuzz::CInput& input)
{
    const uint8_t kind = input.TakeByte();
    if (kind % 4 == 0)
        return static_cast<LONG>(TakeXmlWriterWord(input));
    return 1704067200 + static_cast<LONG>(kind) * 600;
}

CReportExportItem TakeXmlWriterItem(fuzz::CInput& input)
{
    CReportExportItem item;
    item.dwNid = TakeXmlWriterWord(input);
    item.nDecimals = input.TakeByte() % 12;
    item.wDeviceId = static_cast<WORD>(TakeXmlWriterWord(input));
    for (CString* text : {&item.strShortName, &item.strNdbcTag, &item.strNdbcDepthTag, &item.strNdbcDepthValue,
                          &item.strCapSensorName, &item.strCapSensorUnit, &item.strCapLevel, &item.strLongName,
                          &item.strLongUnit, &item.strDeviceName, &item.strSensorNodeName})
        *text = TakeXmlWriterText(input);
    const int samples = input.TakeByte() % 6;
    for (int s = 0; s < samples; ++s) {
        const DWORD status = input.TakeByte();
        const LONG time = TakeXmlWriterTime(input);
        const auto value = static_cast<int32_t>(TakeXmlWriterWord(input));
        item.samples.emplace_back(status, CTime(static_cast<__time64_t>(time)), value / 100.0);
    }
    return item;
}

CReportExportTable TakeXmlWriterTable(fuzz::CInput& input)
{
    CReportExportTable table;
    table.nFirstRow = input.TakeByte() % 3;
    table.lastDataTime = TakeXmlWriterTime(input);
    table.strStationId = TakeXmlWriterText(input);
    const int tags = input.TakeByte() % 4;
    for (int t = 0; t < tags; ++t) {
        table.globalTagNames.push_back(TakeXmlWriterText(input));
        table.globalTagValues.push_back(TakeXmlWriterText(input));
    }
    for (CString* text : {&table.strCapSender, &table.strCapProjectId, &table.strCapStreamId,
                          &table.strCapInstrumentType, &table.strCapUserDefined, &table.strCapIdentifier,
                          &table.strProjectUuid})
        *text = TakeXmlWriterText(input);
    table.dCapLatitude = static_cast<int32_t>(TakeXmlWriterWord(input)) / 1e6;
    table.dCapLongitude = static_cast<int32_t>(TakeXmlWriterWord(input)) / 1e6;
    const int items = input.TakeByte() % 5;
    for (int i = 0; i < items; ++i)
        table.items.push_back(TakeXmlWriterItem(input));
    return table;
}

// Aborts unless the file is one well-formed XML document.
void RequireWellFormed(const std::string& path)
{
    QFile file(QString::fromStdString(path));
    if (!file.open(QIODevice::ReadOnly))
        std::abort();
    const QByteArray bytes = file.readAll();
    QXmlStreamReader reader(bytes);
    int elements = 0;
    while (!reader.atEnd()) {
        if (reader.readNext() == QXmlStreamReader::StartElement)
            ++elements;
    }
    if (reader.hasError() || elements == 0) {
        std::fprintf(stderr, "%s: %s (line %lld)\n%s\n", path.c_str(), qPrintable(reader.errorString()),
                     static_cast<long long>(reader.lineNumber()), bytes.constData());
        std::abort();
    }
}

// Seeds: the input form of a table, as the functions above take it.
class CXmlWriterSeed {
public:
    explicit CXmlWriterSeed(uint8_t selector) { m_bytes.push_back(selector); }
    CXmlWriterSeed& Byte(uint8_t value)
    {
        m_bytes.push_back(value);
        return *this;
    }
    CXmlWriterSeed& Word(DWORD value)
    {
        for (int i = 0; i < 4; ++i)
            m_bytes.push_back(static_cast<uint8_t>(value >> (8 * i)));
        return *this;
    }
    CXmlWriterSeed& Text(const std::string& text)
    {
        m_bytes.push_back(static_cast<uint8_t>(text.size()));
        m_bytes.insert(m_bytes.end(), text.begin(), text.end());
        return *this;
    }
    // A sample every ten minutes from the day's start (time byte n).
    CXmlWriterSeed& Sample(uint8_t status, uint8_t slot, int32_t hundredths)
    {
        return Byte(status).Byte(slot).Word(static_cast<DWORD>(hundredths));
    }
    void Write(const std::string& path) const
    {
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(m_bytes.data()), static_cast<std::streamsize>(m_bytes.size()));
    }

private:
    std::vector<uint8_t> m_bytes;
};

// An item: NID, decimals, device id, its eleven texts, its samples.
void AddSeedItem(CXmlWriterSeed& seed, DWORD nid, const std::string& ndbcTag, const std::string& name,
                 const std::string& unit, int32_t firstValue)
{
    seed.Word(nid).Byte(2).Word(17);
    for (const std::string& text : {name, ndbcTag, std::string("depth"), std::string("1.5"), name, unit,
                                    std::string(), name + " long", unit, std::string("Logger"),
                                    std::string("Buoy")})
        seed.Text(text);
    seed.Byte(3);
    seed.Sample(0, 1, firstValue).Sample(0, 2, firstValue + 25).Sample(0x40, 3, firstValue + 50);
}

void WriteSeeds(const std::string& folder)
{
    std::filesystem::create_directories(folder);
    for (uint8_t selector : {0, 1, 6}) {
        CXmlWriterSeed seed(selector);
        seed.Byte(0).Byte(1).Text("45012").Byte(1).Text("sensor_depth").Text("0.5");
        for (const char* text : {"Korvane Quorix", "7", "S1", "Buoy", "user", "", "a1b2c3d4"})
            seed.Text(text);
        seed.Word(static_cast<DWORD>(44500000)).Word(static_cast<DWORD>(-81250000));
        seed.Byte(3);
        AddSeedItem(seed, 0x00030000, "", "Water temperature", "degC", 1250);
        AddSeedItem(seed, 0x00C80000, "", "Temperature 1", "degC", 1300);
        AddSeedItem(seed, 0x00090000, "zox3", "Oxygen", "mg/l", 820);
        seed.Write(folder + "/seed-" + std::to_string(selector));
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    if (const char* folder = std::getenv("QUORIX_FUZZ_WRITE_SEEDS")) {
        WriteSeeds(folder);
        std::exit(0);
    }
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const uint8_t selector = input.TakeByte();
    CReportExportTable table = TakeXmlWriterTable(input);
    table.bContinueFromLast = (selector & 2) != 0 ? TRUE : FALSE;
    CReportExportOptions options;
    options.bIncludeFlaggedValueTag = (selector & 4) != 0 ? TRUE : FALSE;
    options.bDuplicateWtmp1ForTp001 = (selector & 8) != 0 ? TRUE : FALSE;

    CReportExportTable capTable = table;
    const std::string ndbcPath = fuzz::ProgramFolder() + "ndbc.xml";
    const int format = (selector & 1) != 0 ? kOutputFormatGlosXml : kOutputFormatNdbcXml;
    if (!WriteNdbcXml(ndbcPath.c_str(), format, table, options, FALSE))
        std::abort();
    RequireWellFormed(ndbcPath);
    std::remove(ndbcPath.c_str());

    const std::string capPath = fuzz::ProgramFolder() + "cap.xml";
    std::vector<CString> written;
    if (!WriteCapXml(capPath.c_str(), capTable, options, FALSE, written))
        std::abort();
    for (const CString& path : written) {
        RequireWellFormed(path.GetString());
        std::remove(path.GetString());
    }
    return 0;
}
