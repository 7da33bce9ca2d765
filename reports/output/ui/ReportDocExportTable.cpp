#include "reports/output/ui/ReportDocExportTable.h"

#include "datasrc/CParmObj.h"
#include "reports/document/CMirelReportDoc.h"
#include "reports/model/CReptItemRef.h"
#include "reports/model/CReptParm.h"
#include "reports/output/ui/CReportDocPageSource.h"
#include "settings/CAppProfile.h"
#include "settings/SettingsServices.h"

namespace {

// The parameter texts a column's item carries into the writers: NDBC texts
// 1 to 3 are the tag, the depth tag and the depth value; CAP texts 1 to 3
// the sensor name, the sensor unit and the level.
void AddParmExportTexts(CReportExportItem& item, const CParmObj& parm)
{
    item.strNdbcTag = parm.GetNDBCText(1);
    item.strNdbcDepthTag = parm.GetNDBCText(2);
    item.strNdbcDepthValue = parm.GetNDBCText(3);
    item.strCapSensorName = parm.GetCAPText(1);
    item.strCapSensorUnit = parm.GetCAPText(2);
    item.strCapLevel = parm.GetCAPText(3);
    if (!parm.GetCustomLongName().IsEmpty())
        item.strLongName = parm.GetCustomLongName();
}

} // namespace

CReportExportTable MakeDocExportTable(CMirelReportDoc& doc)
{
    CReportExportTable table = MakeReportExportTable(CReportDocPageSource(doc));
    const CReptItemRefPtrArray& columns = doc.GetColumns();
    for (int i = 0; i < columns.GetSize() && i < static_cast<int>(table.items.size()); ++i) {
        const CReptParm* pItem = columns.GetAt(i)->GetItem();
        if (pItem != nullptr && pItem->GetParm() != nullptr)
            AddParmExportTexts(table.items[static_cast<size_t>(i)], *pItem->GetParm());
    }
    table.strStationId = doc.GetNDBCStation();
    CStringArray& tagNames = doc.GetNDBCTagNames();
    CStringArray& tagValues = doc.GetNDBCTagValues();
    for (int i = 0; i < tagNames.GetSize(); ++i)
        table.globalTagNames.push_back(tagNames.GetAt(i));
    for (int i = 0; i < tagValues.GetSize(); ++i)
        table.globalTagValues.push_back(tagValues.GetAt(i));
    // CAP sources 1 to 4 make the "source" element in this order.
    table.strCapInstrumentType = doc.GetCAPSource(1);
    table.strCapStreamId = doc.GetCAPSource(2);
    table.strCapProjectId = doc.GetCAPSource(3);
    table.strCapUserDefined = doc.GetCAPSource(4);
    table.strCapSender = doc.GetCAPSender();
    table.strCapIdentifier = doc.GetCAPIdentifier();
    table.strProjectUuid = doc.m_strProjectUUID;
    table.dCapLatitude = doc.GetCAPLatitude();
    table.dCapLongitude = doc.GetCAPLongitude();
    return table;
}

CReportExportOptions MakeDocExportOptions()
{
    CReportExportOptions options = CReportExportOptions::FromProfile();
    const CAppProfile& profile = GetAppProfile();
    options.bIncludeFlaggedValueTag = profile.m_bIncludeFlaggedValueTag;
    options.bDuplicateWtmp1ForTp001 = profile.m_bDuplicateWTMP1TagForDP001Tag;
    options.bSkipEmptyExcelRecord = profile.m_bSkipEmptyExcelRecord;
    return options;
}
