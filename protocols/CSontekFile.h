#pragma once
// A SonTek Argonaut recorder file as the link's upload writes it: a plain
// run of sample records, 38 bytes each (file type 1, "MD") or 39 (file
// type 2, "ADV"), without a header. Records are read forward one at a time
// and decoded into the reader's own CSontekSample; the checksums they carry
// are not verified here.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"
#include "protocols/CSontekSample.h"

class CSontekFile : public CObject {
    DECLARE_DYNAMIC(CSontekFile)
public:
    // Status of DFOpen.
    enum EStatus : WORD {
        SONTEK_OK = 0,
        SONTEK_CANNOT_OPEN = 1,
        SONTEK_NO_RECORD = 4, // not one whole record
        SONTEK_UNKNOWN_TYPE = 5,
    };
    enum EFileType : int { kTypeMD = 1, kTypeADV = 2 };

    CSontekFile() = default;
    ~CSontekFile() override;
    CSontekFile(const CSontekFile&) = delete;
    CSontekFile& operator=(const CSontekFile&) = delete;

    // Opens the file of the given type and counts its whole records. A
    // trailing part of a record is left out (status 0, a diagnostic line and
    // a log line). The caller closes the file after any status but 1.
    WORD DFOpen(LPCTSTR lpszPath, int nFileType, int nIgnored = 0);
    int GetNumLogged() const { return m_nNumLogged; }
    // The next record, decoded; null at the end of the file or at a record
    // that does not decode, which ends the reading.
    CSontekSample* ReadRecord(int nIgnored = 0);
    void Close();

    int GetRecordSize() const { return m_nRecordSize; }
    WORD GetStatus() const { return m_nStatus; }

protected:
    BOOL CalcNumLogged();

private:
    int m_nFileType = 0;
    CFile m_file;
    int m_nHeaderSize = 0;
    int m_nNumLogged = 0;
    int m_nRecordSize = 0;
    WORD m_nStatus = SONTEK_OK;
    CSontekSample m_sample;
    BYTE m_record[CSontekSample::kLongRecordSize] = {};
};
