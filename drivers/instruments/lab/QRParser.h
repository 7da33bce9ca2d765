#pragma once
// A QuantitationReport XML file of a Thermo Fisher data system: the
// report's file date and one "QRData" block per component. The parser fills
// a Modbus server's register table from it: a register tagged
// "component/element" takes the element's number in the component's block,
// time-stamped with the report's file date.

#include "drivers/instruments/lab/LabXmlDocument.h"
#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CTime.h"

class QRParser {
public:
    // Reads the file into the registers: 1 when read, 0 when the register
    // table is empty or the document does not parse or has no
    // "QuantitationReport" element (the registers then keep what they held).
    int ParseQRFile(LPCTSTR lpszPath, CModbusRegArray& regs);

    // The report's "FileList/FileDate" into the file date; FALSE when it is
    // missing or does not read.
    BOOL ReadFileDate(pugi::xml_node report);
    void FillRegisters(pugi::xml_node report, CModbusRegArray& regs);
    // The first "QRData" block whose "Component" text is the name; an empty
    // node when none is.
    static pugi::xml_node FindComponent(pugi::xml_node report, const CString& name);
    // The "QRData" block after block (the first when block is empty).
    static pugi::xml_node NextQRData(pugi::xml_node report, pugi::xml_node block);

    const CTime& GetFileDate() const { return m_FileDate; }

private:
    void FillRegister(pugi::xml_node report, CModbusReg& reg);

    CTime m_FileDate;
};
