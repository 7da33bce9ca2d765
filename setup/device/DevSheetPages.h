#pragma once
// The pages the device sheets hold beside the device page of the logger:
// the logger alarm page of the setup sheet, the interrogation schedule and
// clock synchronisation pages of the schedule sheet. Each is made by its
// own files (DevSheetPages.cpp names them); a sheet adds a page only when
// its maker returns one, and owns it from then on.

class CBaseDataSrc;
class CPropertyPage;

// For the maker's loggers.
CPropertyPage* MakeLoggerAlarmPage(CBaseDataSrc* pDataSrc);
// For every device.
CPropertyPage* MakeInterrogationSchedulePage(CBaseDataSrc* pDataSrc);
// For the Pelk logger.
CPropertyPage* MakeSyncRTCSchedulePage(CBaseDataSrc* pDataSrc);
