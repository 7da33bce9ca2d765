#pragma once
// The replication file of a device: every logged sample set is also written,
// as one CSV line or one XML entry, to a file per device that other programs
// pick up. A file is opened for one sample set and closed after it.
//
// The set's text is built in memory and written with one write on Close,
// behind the header of a new file. A write that fails puts the file back as
// it was before the set (a new file is removed), so that a full disk leaves
// neither a cut line nor an XML document without its closing tag.

#include "core/CTimeStampData.h"
#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CString.h"
#include "platform/afx/CTime.h"

#include <memory>

class CBaseDataSrc;
class CDataSrcLogView;

// The settings of the replication files (General and Graph sections).
struct CReplicationSettings {
    enum : int { kFormatCSV = 0, kFormatXML = 1 };

    BOOL bEnable = FALSE;
    int nFormat = kFormatCSV;
    // CSV: two header lines in a new file.
    BOOL bInclHeader = FALSE;
    // Empty: beside the project, named after it.
    CString folder;
    // The time column of the CSV lines.
    CString dateTimeFmtLong;
    // The first cell of the second CSV header line.
    CString dateFmtLabel;

    static CReplicationSettings FromProfile();
};

class CReplicationFile {
public:
    // Opens the device's replication file for one sample set and queues
    // the header of a new file. Null when replication is off, or when the
    // format is unknown, the folder cannot be made or the file cannot be
    // opened or is not one of ours (the reason goes to the diagnostic
    // output): nothing is replicated for the set then. The view and the
    // data source must outlive the file.
    static std::unique_ptr<CReplicationFile> Open(const CReplicationSettings& settings, LPCTSTR projectPath,
                                                  CBaseDataSrc* pDataSrc, const CDataSrcLogView& view,
                                                  int nParmCount);

    // The file name of a device: every character of its name that is not
    // a letter, a digit or "_" becomes "_", then the extension.
    static CString MakeFileName(LPCTSTR dataSrcName, LPCTSTR extension);

    virtual ~CReplicationFile();
    CReplicationFile(const CReplicationFile&) = delete;
    CReplicationFile& operator=(const CReplicationFile&) = delete;

    // The entry of a sample set at the time.
    virtual void WritePointStart(CTime time) = 0;
    // The sample of parameter nParm, enabled or not.
    virtual void WriteValue(const CTimeStampData& sample, int nParm) = 0;
    // Parameter nParm has no value in this entry (an import found it
    // stored already). A format whose entries name each value writes
    // nothing.
    virtual void WriteGap(int /*nParm*/) {}
    virtual void WritePointEnd() = 0;

    // Writes the set and closes the file. FALSE, with the file as it was
    // and a message on the diagnostic output, when the write failed.
    BOOL Close();

    const CString& GetPath() const { return m_path; }

protected:
    CReplicationFile(CBaseDataSrc* pDataSrc, const CDataSrcLogView& view);

    // What follows the last entry of a complete file.
    virtual CString GetClosingText() const { return CString(); }
    // Where the next entry goes in an existing file of the given length;
    // -1 when the file is not one this format can append to.
    virtual LONGLONG GetAppendPosition(ULONGLONG nLength) const = 0;
    // The header of a new file.
    virtual CString GetHeaderText(int nParmCount) const = 0;

    CBaseDataSrc* m_pDataSrc;
    const CDataSrcLogView& m_view;
    // The set's text, written on Close.
    CString m_text;

private:
    BOOL OpenFile(LPCTSTR path, int nParmCount);
    void PutBack();

    CString m_path;
    CFile m_file;
    BOOL m_bNewFile = FALSE;
    ULONGLONG m_nWritePos = 0;
};
