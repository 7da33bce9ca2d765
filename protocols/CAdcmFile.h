#pragma once
// An ADCM file as the SonTek SW meter's recorder holds it, copied whole: a
// chain of configuration headers, then variable-size sample records.
//
//   AdcmConf 96, AdcmOper 64, AdcmUserSetup 258 bytes   always
//   AdcmFlow 194 bytes                     when flow data is present
//   AdcmDiag 165 bytes                     when the diagnostic interval > 0
//   records: long data record 37, noise 3, [CTD 16], [A-band 24],
//            [flow 8], checksum 1, then now and then a diagnostic block of
//            beams x 768 + 131 bytes
//
// The first three headers start with ConfigType, ConfigVer (signed bytes)
// and their own size (16-bit little-endian). Profiling, pressure
// time-series and YSI data are refused when the file is opened.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CFile.h"
#include "platform/afx/CObject.h"
#include "protocols/CSontekSample.h"

class CAdcmFile : public CObject {
    DECLARE_DYNAMIC(CAdcmFile)
public:
    enum EStatus : WORD {
        ADCM_OK = 0,
        ADCM_BAD_FILE = 1, // cannot be opened, or a header missing, wrong or refused
    };

    static constexpr int kConfSize = 96;
    static constexpr int kOperSize = 64;
    static constexpr int kUserSetupSize = 258;
    static constexpr int kFlowHeaderSize = 194;
    static constexpr int kDiagHeaderSize = 165;
    static constexpr int kLongRecordBytes = 37;
    static constexpr int kNoiseBytes = 3;
    static constexpr int kABandBlockSize = 24;
    static constexpr int kDiagBytesPerBeam = 768;
    static constexpr int kDiagFixedBytes = 131;

    CAdcmFile() = default;
    ~CAdcmFile() override;
    CAdcmFile(const CAdcmFile&) = delete;
    CAdcmFile& operator=(const CAdcmFile&) = delete;

    // Opens the file and reads and checks its headers: ADCM_OK, or
    // ADCM_BAD_FILE with a diagnostic line or a message box saying why.
    WORD Open(LPCTSTR lpszPath);
    // The next record, decoded; null at the end of the file or at a record
    // that is short or does not decode, which ends the reading.
    CSontekSample* ReadRecord();
    void Close();

    // What the headers say.
    int GetSystemKind() const { return m_nSystemKind; }
    int GetHeaderSize() const { return m_nHeaderSize; }
    int GetNumBeams() const;
    BOOL HasCtdBlock() const;
    BOOL HasABandBlock() const;
    BOOL HasFlowData() const;
    BOOL HasFlowBlock() const;
    int GetDiagInterval() const;
    // Bytes of one diagnostic block.
    long GetDiagBlockSize() const;
    // Whether a diagnostic block follows record nRecord (counted from 1).
    BOOL IsDiagBlockDue(int nRecord) const;

protected:
    BOOL ReadHeaders();

private:
    BOOL ReadHeader(BYTE* pHeader, int nSize, LPCTSTR failText);
    BOOL CheckConfigHeader(const BYTE* pHeader, int nType, int nSize);
    BOOL RefuseDataKind();
    BOOL ReadBlock(BYTE* pBlock, int nSize, LPCTSTR failText);
    CSontekSample* ReadNextRecord();
    void SkipDiagBlock();
    int SystemKindOf(BYTE confByte25) const;

    int m_nSystemKind = 0;
    CFile m_file;
    int m_nHeaderSize = 0;
    int m_nNumRecords = 0; // not filled
    int m_nRecordSize = 40; // not used
    WORD m_nStatus = ADCM_OK;
    CSontekSample m_sample;
    BYTE m_AdcmConf[kConfSize] = {};
    BYTE m_AdcmOper[kOperSize] = {};
    BYTE m_AdcmUserSetup[kUserSetupSize] = {};
    BYTE m_AdcmDiag[kDiagHeaderSize] = {};
    BYTE m_longRecord[kLongRecordBytes + kNoiseBytes] = {};
    BYTE m_ctd[CSontekSample::kCtdBlockSize] = {};
    BYTE m_aBand[kABandBlockSize] = {};
    BYTE m_AdcmFlow[kFlowHeaderSize] = {};
    BYTE m_flow[CSontekSample::kFlowBlockSize] = {};
    int m_nRecordCount = 0;
};
