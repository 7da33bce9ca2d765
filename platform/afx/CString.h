#pragma once
// CString: the byte string that ported code passes everywhere. The bytes are
// kept in a std::string; text crossing into the window layer or files is
// UTF-8, which this class neither checks nor changes. Case mapping and
// whitespace tests look at ASCII only, so multi-byte sequences survive them.
//
// Format is type-checked: every conversion is matched against the argument
// actually passed (see AfxFormatArg below). A mismatch never reads memory
// that was not passed; a conversion without a usable argument is written
// out literally, so the fault shows in the text instead of crashing.

#include "platform/afx/AfxTypes.h"

#include <concepts>
#include <cstdarg>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>

class CString;

// One argument of CString::Format, with its type kept. Integers remember
// their width so that "%x" of a negative int prints 32 bits, and "%d" of a
// DWORD above 0x7FFFFFFF prints the negative value, as 32-bit code expects.
struct AfxFormatArg {
    enum class Kind : unsigned char { Signed, Unsigned, Floating, Character, String, Pointer };

    Kind kind = Kind::Signed;
    unsigned char bytes = 0; // width of an integer argument
    long long i = 0;
    unsigned long long u = 0;
    double d = 0.0;
    const void* p = nullptr;
    std::string_view s;  // string arguments
    bool nullString = false; // a null const char*
};

template <class T>
AfxFormatArg AfxMakeFormatArg(const T& value);

// Formats with an argument list already converted. CString::Format and the
// template wrappers of other classes end here.
std::string AfxFormatArgList(const char* format, const AfxFormatArg* args, std::size_t count);

// Formats a list of C variadic arguments. Only for forwarding from old
// "..." functions declared with __attribute__((format(printf, ...))) so the
// compiler checks them; a format that comes from settings, files or users
// must go through CString::Format, which checks types at run time.
std::string AfxFormatVaList(const char* format, va_list args) __attribute__((format(printf, 1, 0)));

class CString {
public:
    CString() = default;
    CString(const CString&) = default;
    CString(CString&&) noexcept = default;
    CString(const char* text);                 // null gives an empty string
    CString(const char* text, int nLength);    // nLength bytes, NULs included
    CString(const unsigned char* text);
    CString(char ch, int nRepeat = 1);
    CString(const std::string& text);
    CString(std::string&& text) noexcept;
    explicit CString(std::string_view text);
    ~CString() = default;

    CString& operator=(const CString&) = default;
    CString& operator=(CString&&) noexcept = default;
    CString& operator=(const char* text);
    CString& operator=(const unsigned char* text);
    CString& operator=(char ch);
    CString& operator=(const std::string& text);

    operator LPCTSTR() const { return m_str.c_str(); }
    LPCTSTR GetString() const { return m_str.c_str(); }
    const std::string& GetStdString() const { return m_str; }

    int GetLength() const { return static_cast<int>(m_str.size()); }
    BOOL IsEmpty() const { return m_str.empty() ? TRUE : FALSE; }
    void Empty() { m_str.clear(); }

    // Out-of-range positions read as '\0' and are ignored on write.
    char GetAt(int nIndex) const;
    void SetAt(int nIndex, char ch);
    // A template so that an index of any integer type picks this over the
    // built-in subscript of the LPCTSTR conversion.
    template <std::integral I>
    char operator[](I nIndex) const
    {
        return std::in_range<int>(nIndex) ? GetAt(static_cast<int>(nIndex)) : '\0';
    }

    CString& operator+=(const CString& text);
    CString& operator+=(const char* text);
    CString& operator+=(char ch);
    CString& operator+=(const std::string& text);
    void Append(const char* text);
    void Append(const char* text, int nLength);
    void AppendChar(char ch);
    void SetString(const char* text);
    void SetString(const char* text, int nLength);

    // <0, 0, >0 like strcmp. Compare is bytewise, CompareNoCase folds ASCII,
    // Collate follows the C library's collation for the current locale.
    int Compare(const char* text) const;
    int CompareNoCase(const char* text) const;
    int Collate(const char* text) const;
    int CollateNoCase(const char* text) const;

    CString Mid(int nFirst) const;
    CString Mid(int nFirst, int nCount) const;
    CString Left(int nCount) const;
    CString Right(int nCount) const;
    CString SpanIncluding(const char* charSet) const;
    CString SpanExcluding(const char* charSet) const;

    // -1 when not found or when the start lies outside the string.
    int Find(char ch, int nStart = 0) const;
    int Find(const char* sub, int nStart = 0) const;
    int ReverseFind(char ch) const;
    int FindOneOf(const char* charSet) const;

    CString& MakeUpper();
    CString& MakeLower();
    CString& MakeReverse();

    CString& Trim();
    CString& Trim(char ch);
    CString& Trim(const char* charSet);
    CString& TrimLeft();
    CString& TrimLeft(char ch);
    CString& TrimLeft(const char* charSet);
    CString& TrimRight();
    CString& TrimRight(char ch);
    CString& TrimRight(const char* charSet);

    int Replace(char chOld, char chNew);              // number replaced
    int Replace(const char* oldText, const char* newText);
    int Remove(char ch);                              // number removed
    int Insert(int nIndex, char ch);                  // new length
    int Insert(int nIndex, const char* text);
    int Delete(int nIndex, int nCount = 1);           // new length
    void Truncate(int nNewLength);

    // Writable access. GetBuffer(n) makes room for n bytes plus a NUL; after
    // writing, ReleaseBuffer sets the length (-1: up to the first NUL).
    char* GetBuffer();
    char* GetBuffer(int nMinBufLength);
    char* GetBufferSetLength(int nNewLength);
    void ReleaseBuffer(int nNewLength = -1);
    void ReleaseBufferSetLength(int nNewLength) { ReleaseBuffer(nNewLength); }
    void FreeExtra() { m_str.shrink_to_fit(); }

    // Reads the text of a string-table id through the resolver installed by
    // AfxSetStringResolver. FALSE, with the string unchanged, when the id is
    // unknown or no resolver is installed.
    BOOL LoadString(UINT nID);

    // Splits at any of the token characters, skipping leading ones. nStart
    // becomes -1 when no token is left (and the result is empty).
    CString Tokenize(const char* tokens, int& nStart) const;

    template <class... Args>
    void Format(const char* format, const Args&... args);
    template <class... Args>
    void Format(UINT nFormatID, const Args&... args);
    template <class... Args>
    void AppendFormat(const char* format, const Args&... args);
    template <class... Args>
    void AppendFormat(UINT nFormatID, const Args&... args);
    void FormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));
    void AppendFormatV(const char* format, va_list args) __attribute__((format(printf, 2, 0)));

    friend CString operator+(const CString& a, const CString& b);
    friend CString operator+(const CString& a, const char* b);
    friend CString operator+(const char* a, const CString& b);
    friend CString operator+(const CString& a, char b);
    friend CString operator+(char a, const CString& b);

private:
    std::string m_str;
};

bool operator==(const CString& a, const CString& b);
bool operator==(const CString& a, const char* b);
bool operator==(const char* a, const CString& b);
bool operator!=(const CString& a, const CString& b);
bool operator!=(const CString& a, const char* b);
bool operator!=(const char* a, const CString& b);
bool operator<(const CString& a, const CString& b);
bool operator<(const CString& a, const char* b);
bool operator<(const char* a, const CString& b);
bool operator>(const CString& a, const CString& b);
bool operator>(const CString& a, const char* b);
bool operator>(const char* a, const CString& b);
bool operator<=(const CString& a, const CString& b);
bool operator<=(const CString& a, const char* b);
bool operator<=(const char* a, const CString& b);
bool operator>=(const CString& a, const CString& b);
bool operator>=(const CString& a, const char* b);
bool operator>=(const char* a, const CString& b);

template <>
struct std::hash<CString> {
    std::size_t operator()(const CString& s) const noexcept { return std::hash<std::string>()(s.GetStdString()); }
};

// ---------------------------------------------------------------------------
// Argument capture for Format. A type that has no sensible printf meaning
// (a struct, a CTime, ...) is refused at compile time.

namespace afx_format_detail {
template <class>
inline constexpr bool kUnsupported = false;

// Byte buffers (char, signed char, BYTE) given to Format are text.
template <class T>
inline constexpr bool kIsByteChar = std::is_same_v<std::remove_cv_t<T>, char> ||
                                    std::is_same_v<std::remove_cv_t<T>, signed char> ||
                                    std::is_same_v<std::remove_cv_t<T>, unsigned char>;

inline AfxFormatArg StringArg(std::string_view text)
{
    AfxFormatArg a;
    a.kind = AfxFormatArg::Kind::String;
    a.s = text;
    return a;
}

inline AfxFormatArg CStringArg(const char* text)
{
    AfxFormatArg a;
    a.kind = AfxFormatArg::Kind::String;
    if (text == nullptr) {
        a.nullString = true;
        return a;
    }
    a.s = std::string_view(text);
    return a;
}

// A char array is read only up to its own size, so an unterminated buffer
// cannot run past its end.
inline AfxFormatArg CharArrayArg(const char* text, std::size_t capacity)
{
    std::size_t n = 0;
    while (n < capacity && text[n] != '\0')
        ++n;
    return StringArg(std::string_view(text, n));
}
} // namespace afx_format_detail

template <class T>
AfxFormatArg AfxMakeFormatArg(const T& value)
{
    using namespace afx_format_detail;
    AfxFormatArg a;
    if constexpr (std::is_same_v<T, CString>) {
        return StringArg(std::string_view(value.GetString(), static_cast<std::size_t>(value.GetLength())));
    } else if constexpr (std::is_same_v<T, std::string> || std::is_same_v<T, std::string_view>) {
        return StringArg(std::string_view(value));
    } else if constexpr (std::is_array_v<T> && afx_format_detail::kIsByteChar<std::remove_extent_t<T>>) {
        return CharArrayArg(reinterpret_cast<const char*>(value), std::extent_v<T>);
    } else if constexpr (std::is_pointer_v<T> && afx_format_detail::kIsByteChar<std::remove_pointer_t<T>>) {
        return CStringArg(reinterpret_cast<const char*>(value));
    } else if constexpr (std::is_same_v<T, char>) {
        a.kind = AfxFormatArg::Kind::Character;
        a.bytes = 1;
        a.i = value;
        a.u = static_cast<unsigned char>(value);
        return a;
    } else if constexpr (std::is_same_v<T, bool>) {
        a.kind = AfxFormatArg::Kind::Signed;
        a.bytes = sizeof(int);
        a.i = value ? 1 : 0;
        a.u = static_cast<unsigned long long>(a.i);
        return a;
    } else if constexpr (std::is_enum_v<T>) {
        return AfxMakeFormatArg(static_cast<std::underlying_type_t<T>>(value));
    } else if constexpr (std::is_integral_v<T> && std::is_signed_v<T>) {
        a.kind = AfxFormatArg::Kind::Signed;
        a.bytes = sizeof(T);
        a.i = value;
        a.u = static_cast<unsigned long long>(static_cast<long long>(value));
        return a;
    } else if constexpr (std::is_integral_v<T>) {
        a.kind = AfxFormatArg::Kind::Unsigned;
        a.bytes = sizeof(T);
        a.u = value;
        a.i = static_cast<long long>(value);
        return a;
    } else if constexpr (std::is_floating_point_v<T>) {
        a.kind = AfxFormatArg::Kind::Floating;
        a.d = static_cast<double>(value);
        return a;
    } else if constexpr (std::is_null_pointer_v<T>) {
        return CStringArg(nullptr);
    } else if constexpr (std::is_pointer_v<T> || std::is_array_v<T>) {
        a.kind = AfxFormatArg::Kind::Pointer;
        a.p = static_cast<const void*>(value);
        return a;
    } else {
        static_assert(kUnsupported<T>, "CString::Format: argument type has no printf meaning");
        return a;
    }
}

template <class... Args>
void CString::Format(const char* format, const Args&... args)
{
    const AfxFormatArg list[sizeof...(Args) + 1] = {AfxMakeFormatArg(args)..., AfxFormatArg{}};
    m_str = AfxFormatArgList(format, list, sizeof...(Args));
}

template <class... Args>
void CString::AppendFormat(const char* format, const Args&... args)
{
    const AfxFormatArg list[sizeof...(Args) + 1] = {AfxMakeFormatArg(args)..., AfxFormatArg{}};
    m_str += AfxFormatArgList(format, list, sizeof...(Args));
}

// The format text of a string-table id; an unknown id formats as empty.
template <class... Args>
void CString::Format(UINT nFormatID, const Args&... args)
{
    CString format;
    format.LoadString(nFormatID);
    Format(format.GetString(), args...);
}

template <class... Args>
void CString::AppendFormat(UINT nFormatID, const Args&... args)
{
    CString format;
    format.LoadString(nFormatID);
    AppendFormat(format.GetString(), args...);
}

// The string-table text of an id; empty for an id the table does not hold.
inline CString AfxLoadString(UINT nID)
{
    CString text;
    text.LoadString(nID);
    return text;
}
