#pragma once
// An ESR export (".ESD", ".ISD") of an Agilent instrument: tab-separated
// text whose first two lines give the sample's date and time, whose third
// line heads the element table and whose further lines are one element
// each. The reader fills a Modbus server's register table from it: a
// register tagged "element/heading" takes the cell of that element's row
// under that heading.
//
// The file is read once, whole (it is small; a size cap keeps a runaway
// file out), and every step works on the lines held.

#include "model/CModbusServerSettings.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <string>
#include <vector>

class CESRFile {
public:
    // Files larger than this are refused as not openable.
    static constexpr std::size_t kMaxFileBytes = 8 * 1024 * 1024;
    // The value GetElementValue gives when the cell cannot be had.
    static constexpr double kNoValue = -99999.0;

    CESRFile() = default;

    // Reads the file into the registers; 1 when read, 0 when the file,
    // its sample time or its headings are missing (the registers then keep
    // what they held).
    int Read(LPCTSTR lpszPath, CModbusRegArray& regs);

    // The steps of Read, in order.
    BOOL ReadSampleTime();
    BOOL ReadHeader();
    void FillRegisters(CModbusRegArray& regs);
    // The cell of the element's row under the heading; kNoValue when the
    // heading, the row or the cell is missing, or, with bNotANumber set,
    // when the cell is not wholly a number ("<0.01", "N/A").
    double GetElementValue(const CString& element, const CString& heading, BOOL& bNotANumber);

    const CTime& GetSampleTime() const { return m_SampleTime; }
    const std::vector<CString>& GetHeadings() const { return m_Headings; }

private:
    BOOL LoadLines();

    CString m_strPath;
    CTime m_SampleTime;
    std::vector<std::string> m_Lines;
    BOOL m_bLoaded = FALSE;
    std::vector<CString> m_Headings;
};
