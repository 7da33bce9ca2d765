#include "core/CoreStrings.h"

#include "platform/afx/StringTable.h"

#include <array>
#include <utility>

namespace {

constexpr std::array<std::pair<UINT, const char*>, 26> kCoreStrings{{
    {IDS_COPY_SOURCE_NOT_FOUND, "Error copying file.  Source file '%s' not found."},
    {IDS_OVERWRITE_FILE, "Overwrite file '%s' ?"},
    {IDS_UNABLE_TO_OPEN_FILE, "Unable to open file '%s'."},
    {IDS_UNABLE_TO_CREATE_FILE, "Unable to create file '%s'."},
    {IDS_ERROR_READING_FILE, "Error reading file '%s'."},
    {IDS_PROJECT_FILE_TITLE, "Quorix Project File"},
    {IDS_PROJECT_FILE_FILTER, "Quorix Project Files (*.qpr)|*.qpr|All Files (*.*)|*.*||"},
    {IDS_REPORT_FILE_TITLE, "Quorix Report File"},
    {IDS_REPORT_FILE_FILTER, "Quorix Report (*.qrp)|*.qrp|All Files (*.*)|*.*||"},
    {IDS_DATA_BUFFER_FULL, "Data buffer full."},
    {IDS_TAB_EXPORT_FILTER, "Comma Delimited Files(*.csv)|*.csv|All Files (*.*)|*.*||"},
    {IDS_TAB_EXPORT_TITLE, "Quorix Tab Delimited Export File"},
    {IDS_UNABLE_TO_CREATE_EXPORT_FOLDER, "Unable to create export folder '%s'."},
    {IDS_USER_CANCELLED, "User cancelled."},
    {IDS_COMM_TIMEOUT, "Comm timeout."},
    {IDS_APPEND_SOURCE_NOT_FOUND, "Error concatenating file.  Source file '%s' not found."},
    {IDS_KS1_PROFILE_TITLE, "KS230 Profile File"},
    {IDS_KS1_PROFILE_FILTER, "Korvane KS230 Profile (*.ks1)|*.ks1|All Files (*.*)|*.*||"},
    {IDS_PELK_FLASH_TITLE, "Pelk Flash File"},
    {IDS_PELK_FLASH_FILTER, "Korvane Pelk Flash File (*.ifs)|*.ifs|All Files (*.*)|*.*||"},
    {IDS_PELK_RAW_TITLE, "Pelk Raw Data File"},
    {IDS_PELK_RAW_FILTER, "Pelk Raw Data File (*.raw)|*.raw|All Files (*.*)|*.*||"},
    {IDS_CSV_FILE_TITLE, "CSV Data File"},
    {IDS_CSV_FILE_FILTER, "CSV Data File (*.csv)|*.csv|All Files (*.*)|*.*||"},
    {IDS_XML_FILE_TITLE, "XML File"},
    {IDS_XML_FILE_FILTER, "XML Data File (*.xml)|*.xml|All Files (*.*)|*.*||"},
}};

} // namespace

CString LoadCoreString(UINT nID)
{
    if (std::optional<std::string> text = AfxResolveString(nID))
        return CString(*text);
    for (const auto& [id, text] : kCoreStrings) {
        if (id == nID)
            return CString(text);
    }
    return CString();
}
