#pragma once
// The data source each device type id is made as when a new device enters
// a project, with the simulator it is made as in simulation mode or the
// text that refuses it there. Type ids are 32-bit: the maker's id in the
// high 16 bits, the device's in the low 16 bits.

#include "platform/afx/AfxTypes.h"

struct CRuntimeClass;

struct NewDevType {
    DWORD dwType;
    CRuntimeClass* pClass;
    // Null: the type has no simulator and simulation mode refuses it.
    CRuntimeClass* pSimClass;
    // The refusal in simulation mode: a string-table id (0 for none) and
    // the text itself.
    UINT nSimRefusalID;
    const char* simRefusal;
    // The user picks the parameter ids before the device is detected.
    bool bSelectsParms;
};

// Every sonde variant (0x140000 to 0x14007F) is made as the sonde type
// 0x140000; every other type stays as it is.
DWORD GetNewDevFactoryType(DWORD dwType);

// The entry of the type (after GetNewDevFactoryType), null when a new
// device of the type cannot be made.
const NewDevType* FindNewDevType(DWORD dwType);

// The device type a catalogue type's data source is made as: a few
// catalogue devices are made under the device-library id of the model.
DWORD NewDevCreationType(DWORD dwCatalogueType);

// The catalogue type whose texts (model name, captions) speak for a
// creation type: the reverse of NewDevCreationType, every sonde variant
// speaking as the YSI 6-series sonde; every other type stays as it is.
DWORD NewDevTextType(DWORD dwCreationType);
