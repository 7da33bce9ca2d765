#include "reports/output/ReportExportTable.h"

#include "reports/model/CReptProperty.h"
#include "reports/output/CReportPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

#include <algorithm>
#include <utility>

CTimeStampData CReportExportItem::GetSample(int row) const
{
    if (row >= 0 && row < static_cast<int>(samples.size()))
        return samples[static_cast<size_t>(row)];
    CTimeStampData empty;
    empty.SetInvalid();
    return empty;
}

int CReportExportTable::GetRecordCount() const
{
    size_t count = 0;
    for (const CReportExportItem& item : items)
        count = std::max(count, item.samples.size());
    return static_cast<int>(count);
}

CReportExportTable MakeReportExportTable(const CReportPageSource& source)
{
    CReportExportTable table;
    for (int index = 0; index < source.GetColumnCount(); ++index) {
        const CReportPageColumn& column = source.GetColumn(index);
        CReportExportItem item;
        item.strShortName = column.GetShortName();
        item.nDecimals = column.GetDecimals();
        item.dwNid = column.GetDispUnit();
        item.strLongName = column.GetLongName();
        item.strLongUnit = column.GetLongUnit();
        item.strDeviceName = column.GetSourceName();
        item.wDeviceId = static_cast<WORD>(column.GetDeviceId());
        for (int row = 0; row < column.GetRowCount(); ++row)
            item.samples.push_back(column.GetSample(row));
        table.items.push_back(std::move(item));
    }
    table.nFirstRow = source.GetLeadingEmptyRows();
    table.bContinueFromLast = source.GetReportProperty().GetContinueFromLast();
    table.lastDataTime = source.GetReportProperty().GetLastReportTime();
    return table;
}

CReportExportOptions CReportExportOptions::FromProfile()
{
    CReportExportOptions options;
    const CAppProfile& profile = GetAppProfile();
    const auto take = [](CString& target, const CString& value) {
        if (!value.IsEmpty())
            target = value;
    };
    take(options.strEmpty, profile.m_strEmptyFlagXMLText);
    take(options.strInvalid, profile.m_strInvalidFlagXMLText);
    take(options.strError, profile.m_strErrorFlagXMLText);
    take(options.strDelete, profile.m_strDeleteFlagXMLText);
    take(options.strNoComm, profile.m_strNoSensorCommFlagXMLText);
    take(options.strDisable, profile.m_strDisableFlagXMLText);
    take(options.strSuspect, profile.m_strSuspectFlagXMLText);
    take(options.strBad, profile.m_strBadFlagXMLText);
    options.bShowPreEmptyRecord = profile.m_bShowPreEmptyRecord;
    return options;
}

CString FormatExportValue(const CTimeStampData& sample, int nDecimals, const CReportExportOptions& options,
                          BOOL& bNumeric)
{
    struct FlagText {
        DWORD bit;
        const CString* text;
    };
    const FlagText order[] = {
        {CTimeStampData::kNotValid, &options.strEmpty}, {CTimeStampData::kNoData, &options.strInvalid},
        {CTimeStampData::kError, &options.strError},     {CTimeStampData::kDeleted, &options.strDelete},
        {CTimeStampData::kBad, &options.strBad},         {CTimeStampData::kSuspect, &options.strSuspect},
        {CTimeStampData::kDisabled, &options.strDisable}, {CTimeStampData::kNoComm, &options.strNoComm},
    };
    bNumeric = FALSE;
    for (const FlagText& flag : order) {
        if (sample.GetStatus() & flag.bit)
            return *flag.text;
    }
    bNumeric = TRUE;
    CString text;
    text.Format("%1.*f", std::max(nDecimals, 0), sample.GetValue());
    return text;
}

bool IsValidXmlElementName(const CString& text)
{
    const char* p = text.GetString();
    if (*p == '\0')
        return false;
    const auto isLetter = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); };
    if (!isLetter(*p) && *p != '_')
        return false;
    for (++p; *p != '\0'; ++p) {
        const char c = *p;
        if (!isLetter(c) && !(c >= '0' && c <= '9') && c != '.' && c != '-' && c != '_')
            return false;
    }
    return true;
}
