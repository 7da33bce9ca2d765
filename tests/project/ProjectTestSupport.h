#pragma once
// Support of the project document tests: a project folder of its own, the
// shell the document talks to (message boxes answered from a script and
// recorded, the program's version), the framework's own message boxes
// recorded, and byte helpers for laying out project files by hand.

#include "project/CProjectServices.h"
#include "project/CQuorixDoc.h"

#include "RecordBytes.h"

#include "tests/core/ArchiveBytes.h"
#include "tests/core/CoreTestShell.h"
#include "tests/core/ScopedTimeZone.h"
#include "tests/datasrc/DataSrcTestDoubles.h"
#include "tests/support/ChildProcess.h"

#include "modbusserver/CModbusOutput.h"

#include "drivers/base/CModbusOutputRecord.h"
#include "model/CKiv2_SiteObj.h"

#include "platform/ui/ModalResponder.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace projecttest {

using recordbytes::Bytes;
using recordbytes::Join;
using recordbytes::Str;

inline Bytes Int(int value)
{
    return recordbytes::Ints({value});
}

inline void Append(Bytes& out, const Bytes& part)
{
    out.insert(out.end(), part.begin(), part.end());
}

// The bytes with part inserted at the position.
inline Bytes Splice(Bytes bytes, std::size_t at, const Bytes& part)
{
    bytes.insert(bytes.begin() + static_cast<std::ptrdiff_t>(at), part.begin(), part.end());
    return bytes;
}

// The record an object writes with its own Serialize.
template <class T>
Bytes RecordOf(T& object)
{
    return archivebytes::Store([&object](CArchive& ar) { object.Serialize(ar); });
}

inline Bytes ReadBytes(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

inline void WriteBytes(const std::string& path, const Bytes& bytes)
{
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
}

// The names in a folder, sorted.
inline std::vector<std::string> FilesIn(const std::string& folder)
{
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

// A data source of a type code as the loader makes it, in the program's
// present mode; null for a code of no kind.
inline CBaseDataSrc* NewLoadedDataSrc(int nCode)
{
    DWORD dwType = 0;
    CBaseDataSrc* pDataSrc = CQuorixDoc::NewDataSrcOfTypeCode(nCode, &dwType);
    if (pDataSrc != nullptr) {
        pDataSrc->createParmSrc();
        pDataSrc->SetDevType(dwType);
    }
    return pDataSrc;
}

inline CKiv2_SiteObj* AddSite(CQuorixDoc& doc, const char* name)
{
    auto* pSite = new CKiv2_SiteObj;
    pSite->SetName(name);
    doc.m_SiteArray.Add(pSite);
    return pSite;
}

// The shell's side of the project: the program's version.
class CTestProjectServices : public CProjectServices {
public:
    CTestProjectServices() { SetProjectServices(this); }
    ~CTestProjectServices() override { SetProjectServices(nullptr); }

    void GetProgramVersion(int& nMajor, int& nMinor, int& nBuild) override
    {
        nMajor = version[0];
        nMinor = version[1];
        nBuild = version[2];
    }
    BOOL IsSimulationMode() override { return simulation; }

    std::array<int, 3> version = {6, 0, 0};
    BOOL simulation = FALSE;
};

// The framework's own message boxes (a file that cannot be read or
// written), recorded and answered with OK.
class CRecordingResponder : public CModalResponder {
public:
    CRecordingResponder() { AfxSetModalResponder(this); }
    ~CRecordingResponder() override { AfxSetModalResponder(nullptr); }

    void OnModalWindow(CWnd&) override { ADD_FAILURE() << "no modal window expected"; }
    int OnMessageBox(const AfxMessageBoxRequest& request) override
    {
        boxes.push_back(static_cast<LPCTSTR>(request.text));
        return IDOK;
    }
    int OnCommonDialog(CCommonDialog&) override { return IDCANCEL; }
    UINT OnPopupMenu(CMenu&) override { return 0; }

    std::vector<std::string> boxes;
};

class ProjectTest : public ::testing::Test {
protected:
    // The parameter sources keep their Modbus output settings in their
    // record; the program's own maker of them is registered as at start-up.
    ProjectTest() : m_folder(MakeTempFolder("quorix-project")) { SetModbusOutputMaker(&MakeModbusOutput); }
    ~ProjectTest() override
    {
        SetModbusOutputMaker(nullptr);
        std::filesystem::remove_all(m_folder);
    }

    const std::string& Folder() const { return m_folder; }
    std::string ProjectPath() const { return m_folder + "/Lake.qpr"; }

    CScopedTimeZone zone{"UTC"};
    CCoreTestShell shell;
    datasrctest::CTestAppSettings settings;
    CTestProjectServices services;
    CRecordingResponder responder;

private:
    std::string m_folder;
};

} // namespace projecttest
