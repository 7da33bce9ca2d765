#pragma once
// The catalogue of the new-device wizard: the makers in display order,
// each with the devices the wizard can add. The type id picks the page
// sequence and the data source the device is created as.

#include "platform/afx/AfxTypes.h"

#include <span>

struct NewDevWizDevice {
    DWORD dwType;
    UINT nNameID;
    // A 64 by 64 picture.
    UINT nBitmapID;
    // 1: the description page asks for the device's address.
    DWORD dwAddress;
    DWORD dwReserved;
};

struct NewDevWizMfg {
    UINT nNameID;
    std::span<const NewDevWizDevice> devices;
};

// The makers, in the order the device selection page lists them.
std::span<const NewDevWizMfg> NewDevWizCatalog();
