#pragma once
// The device catalogue DEVLIB/_DEVLIB.DES: makers with their device
// pictures and documents, read as text lines at start-up. The same object
// holds the built-in sensor tables, rebuilt at the end of each load.
//
// File grammar (';' comments, backslash continues a line):
//   [Version]=<n>                       (up to the first "[Version" line
//                                        everything is skipped)
//   [Device Library]                    one group per maker:
//   Manufacturer="<maker>"
//   Dir="<device folder>"               relative to the program folder
//   Dev=<nid> [(<w>,<h>)] [<count>] "<doc>"... "<name>" "<image>" ["<desc>"]
//   ...
//   %endlib
// The description is there from version 1 on. A group that does not end
// with "%endlib" (end of file, a missing head line, a malformed device
// line) is dropped, and reading stops there.

#include "core/CBaseFile.h"
#include "core/COwnedPtrArray.h"
#include "model/BuiltinSensorTables.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CPtrArray.h"
#include "platform/afx/CString.h"

// One device of a maker group.
class CDevLibItem {
public:
    DWORD m_dwNID = 0;
    CString m_strName;
    CString m_strDesc;
    CStringArray m_DocFiles;
    CString m_strImage;
    int m_nImageWidth = 100;
    int m_nImageHeight = 100;
};

class CDevLibItemPtrArray : public COwnedPtrArray<CDevLibItem> {};

// One maker group.
class CDevLibGroup {
public:
    // The image path of a device: its image file, behind the group's folder
    // unless it is a full path.
    CString GetImagePath(const CDevLibItem& item) const;
    // Walks the document paths of a device: the first position is 0 when
    // the device has documents, else -1; each call returns the path at the
    // position and moves on (to -1 after the last). At -1 the path is empty.
    int GetFirstDocPosition(const CDevLibItem& item) const;
    CString GetNextDocPath(const CDevLibItem& item, int& nPosition) const;

    CString m_strMfgName;
    CString m_strFolder; // absolute, ending with '/'
    CDevLibItemPtrArray m_Devices;
};

class CDevLibPtrArray : public COwnedPtrArray<CDevLibGroup> {};

class CDevLibDB : public CBaseFile {
public:
    static constexpr const char* FileName = "DEVLIB/_DEVLIB.DES";

    // Line buffers of the grammar: the version line, the section, maker and
    // folder lines, the device lines (each with its terminating NUL).
    static constexpr int VersionLineSize = 15;
    static constexpr int HeadLineSize = 128;
    static constexpr int DeviceLineSize = 1024;

    CDevLibDB();
    ~CDevLibDB() override;

    // Reads the shipped catalogue (MakeShippedFilePath), then rebuilds the built-in
    // tables. FALSE only when the file cannot be opened.
    virtual BOOL Load();

    int GetGroupCount() const { return m_Groups.GetSize(); }
    const CDevLibGroup* GetGroup(int nIndex) const;
    int GetVersion() const { return m_nVersion; }
    BOOL IsEndOfLib() const { return m_bEndOfLib; }

    // The built-in tables.
    BOOL LoadRainGaugeTable();
    BOOL LoadSDI12Table();
    BOOL LoadRS232Table();
    BOOL LoadModbusTable();
    int GetRainGaugeCount() const { return m_RainGauges.GetSize(); }
    const CRainGaugeDev* GetRainGaugeAt(int i) const { return TableAt(m_RainGauges, i); }
    int GetSDI12Count() const { return m_SDI12Devs.GetSize(); }
    const CSDI12Dev* GetSDI12At(int i) const { return TableAt(m_SDI12Devs, i); }
    int GetRS232Count() const { return m_RS232Devs.GetSize(); }
    const CRS232Dev* GetRS232At(int i) const { return TableAt(m_RS232Devs, i); }
    int GetModbusCount() const { return m_ModbusDevs.GetSize(); }
    const CModbusDev* GetModbusAt(int i) const { return TableAt(m_ModbusDevs, i); }

    // Fill a combo box (ResetContent, AddString, SetItemData) with a table's
    // names, each with its row index as item data. FALSE as soon as the
    // combo box refuses an entry.
    template <class TCombo>
    BOOL FillRainGaugeCombo(TCombo& combo) const { return FillCombo(combo, m_RainGauges); }
    template <class TCombo>
    BOOL FillSDI12Combo(TCombo& combo) const { return FillCombo(combo, m_SDI12Devs); }
    // The names the SDI-12 sensor dialog uses for the same table.
    template <class TCombo>
    BOOL FillSDI12SensorCombo(TCombo& combo) const { return FillSDI12Combo(combo); }
    const CSDI12Dev* GetSDI12Sensor(int i) const { return GetSDI12At(i); }
    template <class TCombo>
    BOOL FillRS232Combo(TCombo& combo) const { return FillCombo(combo, m_RS232Devs); }
    template <class TCombo>
    BOOL FillModbusCombo(TCombo& combo) const { return FillCombo(combo, m_ModbusDevs); }

protected:
    // Reads up to the first "[Version" line and takes its number; FALSE when
    // there is none (then no group is read).
    BOOL ReadVersionLine();
    // Skips to the next "[Device Library]" line and reads the maker and
    // folder lines. FALSE at the end of the file or a bad head line.
    BOOL ReadGroupHead(CString& mfgName, CString& folder);
    // The default image of a group: "generic.bmp" in the catalogue's folder.
    CString GetDefaultImage() const;

    int m_nVersion = 0;
    BOOL m_bEndOfLib = FALSE;

private:
    void ReadGroups();
    // 1: device read; 0: "%endlib" met; -1: anything else (the group fails).
    int ReadDeviceLine(CDevLibItem& item);
    BOOL ParseDeviceLine(const CString& line, CDevLibItem& item);

    template <class Table>
    static auto TableAt(const Table& table, int i) -> decltype(table.GetAt(0))
    {
        return (i >= 0 && i < table.GetSize()) ? table.GetAt(i) : nullptr;
    }

    template <class TCombo, class Table>
    static BOOL FillCombo(TCombo& combo, const Table& table)
    {
        combo.ResetContent();
        for (int i = 0; i < table.GetSize(); ++i) {
            const int nItem = combo.AddString(table.GetAt(i)->m_strName);
            if (nItem < 0 || combo.SetItemData(nItem, static_cast<DWORD_PTR>(i)) < 0)
                return FALSE;
        }
        return TRUE;
    }

    CDevLibPtrArray m_Groups;
    CRainGaugeDevPtrArray m_RainGauges;
    CSDI12DevPtrArray m_SDI12Devs;
    CRS232DevPtrArray m_RS232Devs;
    CModbusDevPtrArray m_ModbusDevs;
};
