// Imported instrument files. The first byte picks the reader:
//   0: the CSV import of a device's parameters: the layout is worked out
//      from the file (the prompt answers with a layout from the input),
//      then every line is read;
//   1: the generic import, with an import definition taken from the input;
//   2: Aquadopp current-meter and profiler records;
//   3: the MAWS log file.
// A few definition bytes follow, then the file.

#include "FuzzSupport.h"

#include "core/CAquadoppFile.h"
#include "core/CCSVFile.h"
#include "core/CMAWSFile.h"
#include "core/CTimeStampData.h"
#include "core/ImportDefinition.h"

#include <string>

namespace {

constexpr int kMaxRecords = 100000;

class CFuzzPrompt : public CCSVLayoutPrompt {
public:
    BOOL AskLayout(CCSVDateTimeLayout& layout) override
    {
        if (m_answer & 0x80)
            return FALSE;
        layout.nDate = 1 + m_answer % 3;
        layout.nTime = 1 + (m_answer >> 2) % 4;
        layout.nHour = 1 + (m_answer >> 4) % 2;
        layout.nSeparate = (m_answer >> 5) & 1;
        return TRUE;
    }
    uint8_t m_answer = 0;
};

CFuzzPrompt g_prompt;

void ReadCsv(const std::string& path, fuzz::CInput& definition)
{
    g_prompt.m_answer = definition.TakeByte();
    CTimeStampDataArray values;
    values.Allocate(1 + definition.TakeByte() % 8);
    CCSVFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead) || !file.ChooseDateTimeLayout())
        return;
    for (int n = 0; n < kMaxRecords && file.ReadNextValues(values); ++n) {
    }
}

// Columns: each definition byte is one column, a value slot (numbered in
// order) or one of the field kinds, with a filter on value columns.
void DefineColumns(CImportFormat& format, CTimeStampDataArray& values, fuzz::CInput& definition)
{
    int nValues = 0;
    for (int n = 1 + definition.TakeByte() % 8; n > 0; --n) {
        const uint8_t byte = definition.TakeByte();
        const int kind = byte % 10;
        const int slot = kind < 8 ? -1 - kind : nValues++;
        auto* column = new CImportColumn(slot, 0);
        if (slot >= 0 && (byte & 0x80)) {
            column->SetFilterBit((byte >> 4) % 5, TRUE);
            column->SetLimit((byte >> 4) % 6, 10.0);
        }
        format.m_columns.Add(column);
    }
    values.Allocate(nValues);
}

void ReadGeneric(const std::string& path, fuzz::CInput& definition)
{
    CImportFormat format;
    const uint8_t layout = definition.TakeByte();
    const int fileFormats[] = {1, CImportFormat::FormatDayOfYear, CImportFormat::FormatTabText, 3};
    format.m_nFileFormat = fileFormats[layout % 4];
    format.m_nDateFormat = (layout >> 2) % 4;
    format.m_nTimeFormat = (layout >> 4) % 3;
    format.m_nHourFormat = (layout >> 6) % 2;
    CTimeStampDataArray values;
    DefineColumns(format, values, definition);

    CImportRecordContext context;
    context.pFormat = &format;
    context.pValues = &values;
    context.bAcceptEmptyField = layout & 1;
    context.dTimezoneOffsetHr = (layout & 2) ? -5.5 : 0.0;
    CCSVFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return;
    for (int n = 0; n < kMaxRecords && file.ReadNextRecord(context); ++n) {
    }
}

void ReadAquadopp(const std::string& path, fuzz::CInput& definition)
{
    CImportFormat format;
    format.m_nFileFormat = CImportFormat::FormatAquadopp;
    format.m_nCells = definition.TakeByte() % 130;
    const int nParameters = definition.TakeByte() % 40;
    for (int i = 0; i < nParameters; ++i)
        format.m_columns.Add(new CImportColumn(i, 0));
    CTimeStampDataArray values;
    values.Allocate(nParameters);

    CImportRecordContext context;
    context.pFormat = &format;
    context.pValues = &values;
    CAquadoppFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead))
        return;
    for (int n = 0; n < kMaxRecords && file.ReadNextRecord(context) == 1; ++n) {
    }
}

void ReadMaws(const std::string& path)
{
    CMAWSFile file(path.c_str());
    if (!file.OpenFile(CBaseFile::OpenRead) || file.ReadHeader() != 1)
        return;
    for (int i = 0; i < file.GetParmCount(); ++i) {
        file.GetParmName(i);
        file.GetParmText(i);
    }
    for (int n = 0; n < kMaxRecords && file.ReadRecords() == 1; ++n) {
        for (int i = 0; i < file.GetRecordCount(); ++i)
            file.GetValue(i);
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    fuzz::Setup();
    SetCSVLayoutPrompt(&g_prompt);
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    fuzz::CInput input(data, size);
    const int reader = input.TakeByte() % 4;
    // The definition bytes: as many as the reader takes, at most 10.
    fuzz::CInput definition(input.Data(), input.Size() < 10 ? input.Size() : 10);
    const size_t nDefinition = reader == 3 ? 0 : (reader == 2 ? 2 : (reader == 0 ? 2 : 10));
    const size_t nSkip = nDefinition < input.Size() ? nDefinition : input.Size();
    const std::string path = fuzz::WriteInput("input.dat", input.Data() + nSkip, input.Size() - nSkip);
    // The MAWS reader raises its short-read error as a CErrHandler.
    fuzz::RunCatchingErrors([&] {
        switch (reader) {
        case 0:
            ReadCsv(path, definition);
            break;
        case 1:
            ReadGeneric(path, definition);
            break;
        case 2:
            ReadAquadopp(path, definition);
            break;
        default:
            ReadMaws(path);
            break;
        }
    });
    return 0;
}
