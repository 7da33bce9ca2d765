#include "drivers/korvane/loggers/ZNodeProfileWriter.h"

#include "core/ProgramPaths.h"

#include <filesystem>
#include <fstream>

namespace {

constexpr const char* kHeaderLines[] = {"FileVersion=1", "ProgVersion=100"};

} // namespace

CString CZNodeProfileWriter::ProfilePath(WORD wDeviceID)
{
    CString name;
    name.Format("~ZNode%d.ks1", static_cast<int>(wDeviceID));
    return MakeTempFilePath(name);
}

int CZNodeProfileWriter::FindNode(const CDWordArray& nodeList, DWORD dwSerial)
{
    for (int i = 0; i < nodeList.GetSize(); ++i) {
        if (nodeList.GetAt(i) == dwSerial)
            return i;
    }
    return -1;
}

CZNodeProfileWriter::Result CZNodeProfileWriter::Write(LPCTSTR path, const CZNodeInfoPtrArray& nodes,
                                                       const std::vector<SensorId>& sensorIds,
                                                       const CDWordArray& nodeList)
{
    // The temporary folder is made on first use.
    const std::filesystem::path file(path);
    std::error_code ec;
    if (file.has_parent_path())
        std::filesystem::create_directories(file.parent_path(), ec);
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (!out)
        return Result::FileError;

    for (const char* line : kHeaderLines)
        out << line << '\n';
    out << "NumSensor=" << nodes.GetSize() << '\n';

    Result result = Result::Written;
    for (const SensorId& id : sensorIds) {
        const CZNodeInfoObj* pNode = nodes.FindById(id);
        if (pNode == nullptr) {
            result = Result::NoNodeForSensor;
            break;
        }
        const int nPosition = FindNode(nodeList, pNode->m_dwSerial);
        if (nPosition < 0) {
            result = Result::UnknownNode;
            break;
        }
        CString line;
        line.Format("Sensor=%d\t%1.6e\t%1.6e\t%1.6e\t%s", nPosition, static_cast<double>(pNode->m_fCoef[0]),
                    static_cast<double>(pNode->m_fCoef[1]), static_cast<double>(pNode->m_fCoef[2]),
                    static_cast<LPCTSTR>(pNode->FormatId()));
        out << static_cast<LPCTSTR>(line) << '\n';
    }
    out.close();
    if (!out)
        return Result::FileError;
    return result;
}
