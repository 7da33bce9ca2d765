#pragma once
// One descriptor per kind of device the program knows: everything a new
// kind has to be entered with, in one row. The tables spread over the
// program (the project file's type codes, the new-device types, the
// wizard's creation types, the device setup page, the run view's buttons,
// the wizard's port defaults) are read from these rows or checked against
// them by the device kinds' test, so a kind that misses a row fails a test
// instead of showing up as a greyed button.
//
// The rows live here, below the setup sheets and the shell, because they
// name the data source classes by their run-time class.

#include "platform/afx/AfxTypes.h"

#include <span>

struct CRuntimeClass;

// What a command button of the run view does for a kind.
enum class RunButton { Enable, Disable, Keep };

struct RunViewButtons {
    // Null leaves the Interrogate button's caption as it is.
    const char* interrogateCaption = nullptr;
    BOOL bLiveData = FALSE;
    RunButton setup = RunButton::Disable;
    RunButton schedule = RunButton::Keep;
};

// The device page the device setup sheet builds for the kind.
enum class DeviceSetupPage { None, Logger, Orphi, Thali, Nimbus, MAWS, Sonde };

// What the device property sheet adds for the kind: whether it has a row
// at all, when the schedule page comes (always, or only for a device that
// stands alone, not attached to a logger), and the device page.
enum class PropSheetSchedule { None, Always, StandAlone };
enum class PropSheetDevPage {
    None, Orra830, Orra630, Orra230, Logger, ISCO67xx, WXT510, Handar3P, RayL760, Sentex, Import,
    Orphi, Thali, Nimbus, Pluvio, MAWS, Sonde
};
struct PropSheetPages {
    bool bListed = false;
    PropSheetSchedule schedule = PropSheetSchedule::None;
    PropSheetDevPage page = PropSheetDevPage::None;
};

// The new-device wizard's page sequences the kind has: none, only the
// advanced one, or both.
enum class WizardPages { None, AdvancedOnly, Both };

// The baud rate the new-device wizard's port page starts with: on a direct
// cable, and on every other connection but infrared (which always runs at
// its own speed).
struct SerialDefaults {
    int nDirectBaud = 9600;
    int nOtherBaud = 9600;
};

// Device library types (maker in the high 16 bits): a closed range.
struct DevTypeRange {
    DWORD dwFirst = 0;
    DWORD dwLast = 0;
    bool Holds(DWORD dwType) const { return dwFirst != 0 && dwType >= dwFirst && dwType <= dwLast; }
};

struct DeviceKind {
    const char* name = nullptr;
    // The project file's type code and the class it names; the simulator
    // class of simulation mode and its code (0 and null for none).
    int nTypeCode = 0;
    CRuntimeClass* pClass = nullptr;
    int nSimTypeCode = 0;
    CRuntimeClass* pSimClass = nullptr;
    // The wizard and catalogue type, which is also the type code's default
    // device type.
    DWORD dwWizardType = 0;
    // The type a new device of the kind is made under (the new-device
    // table's key); 0 when the kind is never made as a new device.
    DWORD dwCreationType = 0;
    // A second model made as the same class, with its own catalogue entry,
    // page sequence and new-device row (0 for none).
    DWORD dwOtherWizardType = 0;
    // The device library's models of the kind.
    DevTypeRange libTypes;
    // A new device made in simulation mode is made as pSimClass; otherwise
    // simulation mode refuses it.
    bool bNewInSimulation = false;
    // In the new-device wizard's catalogue, and its page sequences.
    bool bCatalogued = false;
    WizardPages wizardPages = WizardPages::None;
    DeviceSetupPage setupPage = DeviceSetupPage::None;
    // The device property sheet's pages under the wizard type.
    PropSheetPages propSheet;
    // The run view's buttons for a data source of exactly pClass.
    RunViewButtons buttons;
    SerialDefaults serial;
    // The device library type a logger-attached PC sensor sheet has a page
    // for (0: the kind is no such sensor).
    DWORD dwPCSensorNID = 0;
    // The simulator in tests/sim/ that plays the device, and the fuzz
    // harness (fuzz/<name>.cpp, listed in fuzz/Harnesses.cmake) of its
    // reply parsers. A kind that reads files and has no line has neither
    // simulator nor link: null.
    const char* simulator = nullptr;
    const char* fuzzHarness = nullptr;
};

// Every kind, in type-code order.
std::span<const DeviceKind> DeviceKinds();

// The kind whose class is exactly pClass (a derived class is not its
// base's kind); null for none. A class is known by its name, as a project
// file knows it, so a class description of the same name is the same kind.
const DeviceKind* FindDeviceKindOfClass(const CRuntimeClass* pClass);

// The kind with the wizard type; null for none.
const DeviceKind* FindDeviceKindOfWizardType(DWORD dwWizardType);

// The kind a device of the type is: by its wizard type, its other wizard
// type or its creation type; null for none.
const DeviceKind* FindDeviceKindOfDevType(DWORD dwDevType);
