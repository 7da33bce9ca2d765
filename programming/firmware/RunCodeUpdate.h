#pragma once
// The device dialogue of the logger code update: find the logger, learn
// its installed firmware version (from the logger, from the profile of an
// interrupted update, or from a substitute), pick the container's image
// for it, record the update in firmware.ini, switch the logger into its
// boot loader, check the CPU, program the image and start the new
// application.
//
// The profile (firmware.ini [Current] Update) holds nine numbers: done
// flag, start time, image index, installed version, new version, device
// id, hardware revision, logger address, CPU signature of the image.

#include "platform/afx/AfxTypes.h"

class CCodeUpdateHost;
class CPelkHexFile;

// The boot loader's device id.
constexpr WORD kBootLoaderDeviceId = 0xFFFE;

// The fields of the firmware update profile.
enum FirmwareProfileField {
    FWP_DONE = 0,
    FWP_START_TIME,
    FWP_IMAGE_INDEX,
    FWP_INSTALLED_VERSION,
    FWP_NEW_VERSION,
    FWP_DEVICE_ID,
    FWP_HARDWARE_REV,
    FWP_LOGGER_ADDRESS,
    FWP_CPU_SIGNATURE,
};

// The container is open and its header read; it is closed on return. TRUE
// when the new firmware was programmed.
BOOL RunCodeUpdate(CCodeUpdateHost& host, CPelkHexFile& container);

// The installed version a boot loader's version word stands for (0 when
// none does and the override code must tell it).
DWORD BootLoaderVersionSubstitute(WORD nVersionWord);
// A version read back from a profile: older programs stored the version
// word (below 595, or 600 to 611) instead of the full version.
DWORD ProfileInstalledVersion(DWORD stored);
