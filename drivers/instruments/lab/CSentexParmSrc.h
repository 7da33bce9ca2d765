#pragma once
// The source of a Sentex Scentograph gas chromatograph. The copy of the
// program beside the instrument sends its three result files, "index.asc",
// "sentex.idx" and "sentex.log", through its keyword port (CCommSentex).
// An interrogation fetches all three (what one round misses, the next asks
// for again), files them in the project's month folder of the
// interrogation and, with web posting on, queues each filed copy for FTP
// upload (CWebpostFile). The scheduled read appends the newest "index.asc"
// to the running file "Sentex.csv" of the program folder. Run local, the
// interrogation copies the files from "sentex/" in the program folder; the
// scheduled read always asks the link.
//
// Record: CLabResultParmSrc's.

#include "drivers/instruments/lab/CLabResultParmSrc.h"

#include <array>

class CCommSentex;

class CSentexParmSrc : public CLabResultParmSrc {
    DECLARE_SERIAL(CSentexParmSrc)
public:
    // The result files in the order they are asked for: the name each is
    // filed under, the run-local copy's path in the program folder, the
    // temporary file (with the device id) and the text when it is missing.
    struct ResultFile {
        LPCTSTR storedName;
        LPCTSTR runLocalPath;
        LPCTSTR tempFormat;
        LPCTSTR missingText;
        BOOL (CCommSentex::*upload)(LPCTSTR localPath);
    };
    static constexpr int kResultFileCount = 3;
    static const std::array<ResultFile, kResultFileCount> kResultFiles;
    // The scheduled read's running file, in the program folder.
    static constexpr LPCTSTR kRunningFile = "Sentex.csv";

    CSentexParmSrc();

    CSentexConfig& GetSentexConfig() const { return static_cast<CSentexConfig&>(GetConfig()); }
    CCommSentex* GetLink() const;

    BOOL rdDeviceParmLogData(CTime* pFrom, int nLogInterval, int nArg3, const ScheduledReadArg* pArg) override;
    BOOL interrogateDevData(CInterogateDevContext* pContext) override;

private:
    using FileFlags = std::array<BOOL, kResultFileCount>;
    using FilePaths = std::array<CString, kResultFileCount>;

    // Fetches every file not fetched yet, in order, into its temporary
    // file; TRUE when all three are there.
    BOOL FetchMissing(const FilePaths& temps, FileFlags& fetched);
    // Copies the fetched files into the month folder of the time; marks
    // the ones stored and gives their paths.
    void StoreFetched(const FilePaths& temps, const FileFlags& fetched, LPCTSTR projectPath, CTime time,
                      FileFlags& stored, FilePaths& storedPaths) const;
    // One FTP entry per stored file in the web-post queue.
    void QueueStored(const FileFlags& stored, const FilePaths& storedPaths, CTime time) const;
};
