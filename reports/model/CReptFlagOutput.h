#pragma once
// How a report writes flagged samples: the output mode of an extra flag
// column, and per flag kind the output mode and text of the value cell.
//
// Archive (version 1): version, flag column mode, the kind count (8), then
// each kind's mode and text. A load reads past kinds beyond the eighth.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CString.h"

#include <array>

class CArchive;
class CTimeStampData;

class CReptFlagOutput : public CObject {
    DECLARE_SERIAL(CReptFlagOutput)
public:
    static constexpr int Version = 1;

    // Flag kinds, each selected by one status bit (kind k by bit 1 << k).
    enum FlagKind : int {
        kFlagEmpty = 0,
        kFlagInvalid = 1,
        kFlagError = 2,
        kFlagDelete = 3,
        kFlagNoSensorComm = 4,
        kFlagDisable = 5,
        kFlagSuspect = 6,
        kFlagBad = 7,
    };
    static constexpr int kNumFlagKinds = 8;
    // No kind: a status word with none of the eight bits.
    static constexpr int kNoFlagKind = -1;

    // Output modes of a cell; the flag column's mode 0 means no flag column.
    enum OutputMode : int {
        kOutputBlank = 0,
        kOutputText = 1,
        kOutputValue = 2,
        kOutputDecimal = 3,
        kOutputHex = 4,
    };

    CReptFlagOutput();
    CReptFlagOutput(const CReptFlagOutput& other);
    CReptFlagOutput& operator=(const CReptFlagOutput& other);

    BOOL HasFlagColumn() const { return m_nFlagColumnMode != kOutputBlank; }
    int GetFlagColumnMode() const { return m_nFlagColumnMode; }
    void SetFlagColumnMode(int nMode);
    // Kind 0 to 7.
    int GetMode(int nKind) const;
    void SetMode(int nKind, int nMode);
    const CString& GetText(int nKind) const;
    void SetText(int nKind, const CString& text);

    // The kind of a status word: the lowest of the eight bits that is set;
    // kNoFlagKind when none is.
    static int ClassifyStatus(DWORD dwStatus);
    // One cell of a sample in the given mode; bFlagColumn when it is the
    // flag column's cell, which stays empty for an Empty sample.
    CString FormatCell(const CTimeStampData& sample, int nDecimals, int nMode, BOOL bFlagColumn) const;
    // The value cell and the flag cell of a sample.
    void FormatSample(const CTimeStampData& sample, int nDecimals, CString& valueText, CString& flagText) const;

    void Serialize(CArchive& ar) override;

private:
    void Load(CArchive& ar);

    int m_nFlagColumnMode = kOutputBlank;
    std::array<int, kNumFlagKinds> m_modes{};
    std::array<CString, kNumFlagKinds> m_texts{};
};
