#pragma once
// The program's plain arrays of numbers and strings: copies, comparison and
// filling on top of the class library's arrays.

#include "platform/afx/AfxTypes.h"
#include "platform/afx/CObject.h"
#include "platform/afx/CPtrArray.h"

class CMyDWordArray : public CDWordArray {
    DECLARE_SERIAL(CMyDWordArray)
public:
    CMyDWordArray() = default;

    void Copy(const CMyDWordArray& src);
    bool operator==(const CMyDWordArray& other) const;
    bool operator!=(const CMyDWordArray& other) const { return !(*this == other); }
    // nCount elements, every one dwValue.
    void Fill(int nCount, DWORD dwValue);
};

// Index of the first element equal to dwValue, or -1.
int FindDWordIndex(const CDWordArray& values, DWORD dwValue);

class CMyStringArray : public CStringArray {
public:
    void RemoveAllStrings();
    void Copy(const CMyStringArray& src);
};

class CMyWordArray : public CWordArray {
public:
    ~CMyWordArray() override { RemoveAll(); }
    void Copy(const CMyWordArray& src);
};
