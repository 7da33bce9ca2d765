#pragma once
// What the setup pages of the OTT level sensors (Orphimedes, Thalimedes,
// Nimbus) do alike: their fixed lists, the calibration box that unlocks its
// value, the tube-length field of the level mode, and the configuration
// read from and written to the device behind a hidden progress window.

#include "platform/afx/AfxTypes.h"

#include <cstddef>

class CBaseDataSrc;
class CBaseDevConfig;
class CWnd;

namespace ottlevelpage {

// Fills the page's drop-down list once; a filled list is left as it is.
void FillCombo(CWnd& page, int nID, const char* const* texts, std::size_t nCount);

// The calibration value is typed only while its check box is checked.
void FollowCalibrateBox(CWnd& page, int nBoxID, int nValueID);

// The tube length counts in level mode only; in depth mode the field names
// the bubble pot's depth instead.
void ShowTubeLength(CWnd& page, BOOL bLevelMode, int nLengthID, int nLabelID);

// Changing the measuring mode invalidates the parameters the program keeps.
void WarnMeasuringModeChange(const char* deviceName);

// Reads the device's configuration into its data source; FALSE when it
// could not (nothing to read from included).
BOOL ReadDeviceConfig(CBaseDataSrc* pDataSrc, const char* deviceName);

// Writes the configuration to the device; a failure is told to the user.
BOOL WriteDeviceConfig(CBaseDataSrc& dataSrc, CBaseDevConfig& config, const char* deviceName);

} // namespace ottlevelpage
