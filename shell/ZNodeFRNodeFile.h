#pragma once
// The list of Z-Node FR nodes a string verification works on: read from a
// node file (one "serial number,Modbus address" pair per line) or made up
// for a test run, and the names of the files a verification writes beside
// the node file.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <functional>
#include <vector>

class CBaseFile;
class CTime;

struct ZNodeFRNode {
    int nSerialNumber = 0;
    BYTE byModbusAddr = 0;
};

class ZNodeFRNodeFile {
public:
    // At most this many nodes are taken from a file (one more than the
    // highest Modbus address; later lines are not read).
    static constexpr int kMaxNodes = 248;
    static constexpr int kMinSerialNumber = 2000;
    static constexpr int kMaxSerialNumber = 10000;
    static constexpr int kMinModbusAddr = 1;
    static constexpr int kMaxModbusAddr = 247;

    struct Contents {
        std::vector<ZNodeFRNode> nodes;
        int nBadEntries = 0;
    };
    using DiagLine = std::function<void(const CString& line)>;

    // Reads the open file's lines (comment and blank lines skipped) while
    // lines remain and fewer than kMaxNodes nodes were taken. A line that
    // is not two decimal numbers separated by a comma, a serial number or
    // an address out of range is a bad entry, told to diag with the line's
    // number or the value.
    static Contents Read(CBaseFile& file, const DiagLine& diag);

    // The nodes of a test run: serial numbers 1 to nCount, addresses from
    // nFirstAddr up, counted modulo 256.
    static std::vector<ZNodeFRNode> MakeTestNodes(int nCount, int nFirstAddr);

    // The path of an output file: the node file's path with its extension
    // (from the last dot of the file name) replaced by "_<kind>_", the time
    // as "%y%m%d_%H%M%S" and ".csv".
    static CString OutputPath(const CString& nodeFilePath, LPCTSTR kind, const CTime& when);
};
