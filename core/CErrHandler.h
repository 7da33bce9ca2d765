#pragma once
// The error that text and device readers throw by value when a reply does
// not come (code 1) or a file ends inside a header (code 4); their callers
// catch it and show its text.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CString.h"

class CErrHandler {
public:
    enum Code : int {
        NoError = 0,
        CommTimeout = 1,
        UserCancelled = 2,
        PhoneNumberError = 3,
        FileHeaderError = 4,
    };

    explicit CErrHandler(int nErrorCode = NoError) : m_nErrorCode(nErrorCode) {}

    int GetErrorCode() const { return m_nErrorCode; }
    CString GetErrorText() const;

private:
    int m_nErrorCode;
};
