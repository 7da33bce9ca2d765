#include "shell/ZNodeFRNodeFile.h"

#include "core/CBaseFile.h"
#include "platform/afx/CTime.h"

#include <cerrno>
#include <cstdlib>
#include <optional>

namespace {

// A decimal integer with optional blanks around it, and nothing else.
std::optional<long> ParseWholeNumber(const CString& field)
{
    CString text(field);
    text.Trim();
    if (text.IsEmpty())
        return std::nullopt;
    errno = 0;
    char* end = nullptr;
    const long value = std::strtol(text.GetString(), &end, 10);
    if (errno != 0 || end == nullptr || *end != '\0')
        return std::nullopt;
    return value;
}

// "serial number,Modbus address": exactly two numbers.
bool ParseNodeLine(const char* line, long& nSerial, long& nAddr)
{
    const CString text(line);
    const int nComma = text.Find(',');
    if (nComma < 0)
        return false;
    const std::optional<long> serial = ParseWholeNumber(text.Left(nComma));
    const std::optional<long> addr = ParseWholeNumber(text.Mid(nComma + 1));
    if (!serial || !addr)
        return false;
    nSerial = *serial;
    nAddr = *addr;
    return true;
}

// Whether the file's last byte ends a line, so the number of its last line
// can be told when that line has no line end.
bool EndsWithLineEnd(CBaseFile& file)
{
    if (file.GetLength() == 0)
        return true;
    char last = '\n';
    file.Seek(-1, CFile::end);
    file.Read(&last, 1);
    file.SeekToBegin();
    return last == '\n';
}

} // namespace

ZNodeFRNodeFile::Contents ZNodeFRNodeFile::Read(CBaseFile& file, const DiagLine& diag)
{
    Contents contents;
    const bool bEndsWithLineEnd = EndsWithLineEnd(file);
    char line[CBaseFile::LineBufferSize];
    while (static_cast<int>(contents.nodes.size()) < kMaxNodes && file.ReadLine(line, sizeof line, ';')) {
        long nSerial = 0;
        long nAddr = 0;
        CString text;
        if (!ParseNodeLine(line, nSerial, nAddr)) {
            LONG nLine = file.GetLineCount();
            if (file.IsEOF() && !bEndsWithLineEnd)
                ++nLine;
            text.Format("Bad format at line '%d'\n", static_cast<int>(nLine));
        } else if (nSerial < kMinSerialNumber || nSerial > kMaxSerialNumber) {
            text.Format("Bad Z-Node FR serial number '%ld'.  Serial number must be between 2000 to 10000.\n", nSerial);
        } else if (nAddr < kMinModbusAddr || nAddr > kMaxModbusAddr) {
            text.Format("Bad Z-Node FR Modbus address '%ld'.  Modbus address must be from 1 to 247.\n", nAddr);
        } else {
            contents.nodes.push_back({static_cast<int>(nSerial), static_cast<BYTE>(nAddr)});
            continue;
        }
        ++contents.nBadEntries;
        diag(text);
    }
    return contents;
}

std::vector<ZNodeFRNode> ZNodeFRNodeFile::MakeTestNodes(int nCount, int nFirstAddr)
{
    std::vector<ZNodeFRNode> nodes;
    for (int i = 0; i < nCount; ++i)
        nodes.push_back({i + 1, static_cast<BYTE>((nFirstAddr + i) % 256)});
    return nodes;
}

CString ZNodeFRNodeFile::OutputPath(const CString& nodeFilePath, LPCTSTR kind, const CTime& when)
{
    const int nNameStart = nodeFilePath.ReverseFind('/') + 1;
    const int nDot = nodeFilePath.ReverseFind('.');
    const CString stem = nDot >= nNameStart ? nodeFilePath.Left(nDot) : nodeFilePath;
    CString path;
    path.Format("%s_%s_%s.csv", stem.GetString(), kind, when.Format("%y%m%d_%H%M%S").GetString());
    return path;
}
