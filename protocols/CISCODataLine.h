#pragma once
// The text side of the ISCO menu: the "DATA" line of current readings, the
// identification banner and the sample command, read and written without a
// link so that what the instrument sends can be checked on its own.
//
// A data line is comma-separated name/value pairs, closed by the pair "CS"
// and the decimal sum of the character codes of the line up to and
// including "CS,". A line without that pair is taken as it stands.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <vector>

class CISCODataLine {
public:
    // The id every bottle field ("B1", "B12") stands for.
    static constexpr DWORD kBottleID = 0x470000;
    // Ids up to this one name nothing the program stores.
    static constexpr DWORD kLastPlainID = 0xFFFF;
    static constexpr double kInvalidReading = -9999999.0;

    enum EResult : int {
        kParsed = 0,
        kUnknownName = 1,
        kMissingValue = 2,
        kBadChecksum = 3,
    };

    struct Item {
        DWORD dwID = 0;
        double dValue = 0.0;
    };

    // The stored items of the line in order (only the first bottle pair);
    // on a failure the items read before it stay in the vector.
    static EResult Parse(const char* line, std::vector<Item>& items);

    // The sum of the character codes of the first nCount characters.
    static DWORD CharSum(const char* text, size_t nCount);

    // "BTL,b,SVO,v,CS," followed by its character sum.
    static CString SampleCommand(int nBottle, int nVolume);

    // "*** Model m HW Rev: h SW Rev: s ID i"; FALSE when the line has
    // another shape (the strings are then left alone).
    static BOOL ParseBanner(const char* line, CString& model, CString& hardware, CString& software, CString& id);
};
