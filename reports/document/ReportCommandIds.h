#pragma once
// Resource and command ids of the report windows: the report template's
// menu and document string, the report document's commands and those of
// the report view that its menu shows.

#include "platform/afx/AfxTypes.h"

namespace ReportIds {

// The report template: its menu (resources/menus/Report.json) and its
// document string (resources/strings/Reports.json).
constexpr UINT IDR_REPORT = 37110;
// "Quorix Project to Report": the title of the project prompt of New Report.
constexpr UINT IDS_PROJECT_TO_REPORT = 37100;

// Commands the project windows share.
constexpr UINT ID_FILE_SAVE = 57603;
constexpr UINT ID_FILE_PRINT = 57607;
// Printing without a dialog, and with failures logged: the automatic print.
constexpr UINT ID_FILE_PRINT_DIRECT = 57608;
constexpr UINT ID_NEW_REPORT = 32796;
constexpr UINT ID_VIEW_REPORT_TOOLS = 36174;
constexpr UINT ID_ADD_FIELD_NOTE = 36310;
// The report document's commands.
constexpr UINT ID_REPORT_MODE = 37101;
constexpr UINT ID_REPORT_OTHER_SETUP = 37102;
constexpr UINT ID_REPORT_SAVE_AS = 37103;
constexpr UINT ID_REPORT_CREATE_PDF = 37104;
constexpr UINT ID_REPORT_PAGE_PROPERTY = 37105;

// The report view's commands in the report menu.
constexpr UINT ID_REPORT_REFRESH = 37106;
constexpr UINT ID_REPORT_EXPORT_EXCEL = 37107;
constexpr UINT ID_REPORT_SIGMA_THETA = 37108;
constexpr UINT ID_SEND_MAIL = 37111;
constexpr UINT ID_SEND_FTP = 37112;
constexpr UINT ID_SEND_FOLDER = 37113;
constexpr UINT ID_SEND_ZARVO = 37114;

} // namespace ReportIds
