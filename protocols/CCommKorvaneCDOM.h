#pragma once
// The direct link of the maker's CDOM sensor. The sensor prints its
// readings by itself, one CR-ended line of comma-separated numbers after
// another; the link takes a line, throws it away (it may have begun before
// the link listened) and reads the next one.

#include "drivers/korvane/smartsensors/StandaloneLinks.h"

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

#include <memory>
#include <vector>

class CCommKorvaneCDOM : public CKorvaneCDOMLink {
    DECLARE_DYNCREATE(CCommKorvaneCDOM)
public:
    explicit CCommKorvaneCDOM(void* pOwner = nullptr);
    ~CCommKorvaneCDOM() override;

    // The base's timing raised to the sensor's record (device index 12).
    void LoadCommTiming() override;

    // Pauses timing value 6 (without pumping messages), reads a line within
    // timing value 6 and throws it away; when one came, pauses again and
    // reads the next one within the same time. The line is given with its
    // CR when the sensor ended it; a line cut off by the time-out is given
    // without, so that it is not taken for a whole one.
    BOOL ReadValueLine(CString& line, const CKorvaneCDOMConfig& config) override;
    // The readings of one line; FALSE when no whole line came or a field is
    // not a number.
    BOOL RdCDOMData(std::vector<float>& values);

private:
    // One line within the time; FALSE when nothing came.
    BOOL ReadOneLine(CString& line, DWORD nWaitMs);
};

// The maker registered at start-up for the CDOM sources.
std::unique_ptr<CKorvaneCDOMLink> MakeCommKorvaneCDOM();
