#pragma once
// The engine fixture with the prompts of the data and unique-id commands
// answered by the test, and devices whose data-file import is recorded.

#include "EngineTestSupport.h"

#include "drivers/base/CImportDevContext.h"

#include <optional>
#include <string>

namespace datacmdtest {

using namespace enginetest;

// The prompts as a user would answer them; an unset answer cancels.
class CPromptServices : public CRecordingProjectServices {
public:
    explicit CPromptServices(CallLog& log) : CRecordingProjectServices(log), m_log(log) {}

    BOOL AskImportFilePath(CString& path) override
    {
        m_log.push_back("ask import file");
        if (!importPath)
            return FALSE;
        path = importPath->c_str();
        return TRUE;
    }
    BOOL AskGlobalIntervals(LONG& lSampleSec, LONG& lLogSec) override
    {
        m_log.push_back("ask intervals " + std::to_string(lSampleSec) + " " + std::to_string(lLogSec));
        if (!intervals)
            return FALSE;
        lSampleSec = intervals->first;
        lLogSec = intervals->second;
        return TRUE;
    }
    BOOL AskUniqueID(CUniqueIDInput& input) override
    {
        m_log.push_back(std::string("ask id '") + static_cast<LPCTSTR>(input.strPrompt) + "' " +
                        std::to_string(input.nValue));
        if (!idAnswer)
            return FALSE;
        const CString prompt = input.strPrompt;
        input = *idAnswer;
        input.strPrompt = prompt;
        return TRUE;
    }
    BOOL AskText(const CString& /*heading*/, const CString& prompt, CString& text) override
    {
        m_log.push_back(std::string("ask text '") + static_cast<LPCTSTR>(prompt) + "' " +
                        static_cast<LPCTSTR>(text));
        if (!textAnswer)
            return FALSE;
        text = textAnswer->c_str();
        return TRUE;
    }
    void RebuildSiteTree(CQuorixDoc&) override { m_log.push_back("refresh site tree"); }
    void RunDataMarking(CQuorixDoc& doc) override
    {
        m_log.push_back("data marking, paused " + std::to_string(doc.m_bPauseAutoInterrogation));
    }
    // The pause steps as the main frame takes them; failStep (1 save, 2
    // pause, 3 restore) is the one that finds no project.
    BOOL SaveAutoInterrogationPause(CQuorixDoc& doc) override
    {
        return failStep != 1 && CRecordingProjectServices::SaveAutoInterrogationPause(doc);
    }
    BOOL PauseAutoInterrogation(CQuorixDoc& doc) override
    {
        return failStep != 2 && CRecordingProjectServices::PauseAutoInterrogation(doc);
    }
    BOOL RestoreAutoInterrogationPause(CQuorixDoc& doc) override
    {
        return failStep != 3 && CRecordingProjectServices::RestoreAutoInterrogationPause(doc);
    }

    int failStep = 0;

    std::optional<std::string> importPath;
    std::optional<std::pair<LONG, LONG>> intervals;
    std::optional<CUniqueIDInput> idAnswer;
    std::optional<std::string> textAnswer;

private:
    CallLog& m_log;
};

// A device's parameter source whose import writes what it was given into
// the log, with the document's busy flags as they were during the import.
class CImportingParmSrc : public CEngineParmSrc {
public:
    CImportingParmSrc(CTestAcquisitionServices& services, CallLog& log, std::string name, const CQuorixDoc& doc)
        : CEngineParmSrc(services, log, name), m_log(log), m_name(std::move(name)), m_doc(doc)
    {
    }

    BOOL importDevData(CImportDevContext* pContext) override
    {
        m_log.push_back("import " + m_name + " " + static_cast<LPCTSTR>(pContext->m_strFilePath) + " kind " +
                        std::to_string(pContext->m_nFileType) + " acquiring " +
                        std::to_string(m_doc.m_bAcquiringData) + " in operation " +
                        std::to_string(m_doc.m_bInOperation));
        if (whileImporting)
            whileImporting();
        return importResult;
    }

    BOOL importResult = TRUE;
    std::function<void()> whileImporting;

private:
    CallLog& m_log;
    std::string m_name;
    const CQuorixDoc& m_doc;
};

class CDataCmdFixture : public CEngineFixture {
public:
    // The document goes while the prompts and the parameter sources its
    // devices use are still there.
    ~CDataCmdFixture() { DeleteDoc(); }

    // A device of the importing kind, with its storage, at the next index;
    // wID is both its unique id and the id it answers to.
    CImportingParmSrc& AddImportingDevice(const std::string& name, WORD wID)
    {
        importers.push_back(std::make_unique<CImportingParmSrc>(acq, log, name, *doc));
        CImportingParmSrc& parmSrc = *importers.back();
        parmSrc.SetDeviceID(wID);
        auto* pDataSrc = new CEngineDataSrc(&parmSrc, log);
        pDataSrc->SetName(name.c_str());
        pDataSrc->SetDevUniqueID(wID);
        pDataSrc->InsertParmObj(new CParmObj, -1);
        doc->m_DataSrcArray.Add(pDataSrc);
        doc->m_StorageArray.Add(new CDataStorage);
        return parmSrc;
    }

    CPromptServices prompts{log};
    std::vector<std::unique_ptr<CImportingParmSrc>> importers;
};

} // namespace datacmdtest
