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

// An erase of the storage memory asked for on the page is confirmed by the
// user first; one not confirmed is unchecked, on the page too.
void ConfirmErase(CWnd& page, int& bErase, const char* deviceName);

// The end of Apply, alike on every level page, once the new configuration
// holds the page's settings: the erase confirmed and set by setErase(config,
// bErase); a configuration that writes back what was read, with neither an
// erase nor another one-off action (bActions) asked for, is not written;
// otherwise finish(config) adds what goes in last (the calibration) and the
// configuration goes to the device.
template <class TConfig, class SetErase, class Finish>
BOOL ApplyConfig(CWnd& page, CBaseDataSrc& dataSrc, TConfig& config, int& bErase, BOOL bActions,
                 const char* deviceName, SetErase setErase, Finish finish)
{
    ConfirmErase(page, bErase, deviceName);
    setErase(config, bErase != 0);
    if (config.WriteMatchesRead() && !bActions && !bErase)
        return TRUE;
    finish(config);
    return WriteDeviceConfig(dataSrc, config, deviceName);
}

} // namespace ottlevelpage
