// Values a browsed database hands over, and texts put into the note file:
// the first byte picks a column's SQL data type, the rest is the value as
// the driver gave it. The value holder takes it or refuses it without
// reading outside it, and the note file's CDATA form of the same bytes
// reads back as exactly those bytes.

#include "FuzzSupport.h"

#include "core/FieldNoteFile.h"
#include "datasrc/CODBCParm.h"

#include <cstdlib>
#include <iterator>
#include <string>

namespace {

constexpr int kSQLTypes[] = {1, 2, 3, 12, 4, 5, 6, 8, 7, 9, 10, 11, -7, -6, -1, -4, -2, -3, 99};

// The text of a run of CDATA sections; the input's length when the form is
// broken.
std::string JoinCData(const std::string& text, bool& broken)
{
    static const std::string kOpen = "<![CDATA[";
    static const std::string kClose = "]]>";
    std::string joined;
    size_t pos = 0;
    broken = false;
    while (pos < text.size()) {
        const size_t end = text.find(kClose, pos + kOpen.size());
        if (text.compare(pos, kOpen.size(), kOpen) != 0 || end == std::string::npos) {
            broken = true;
            return joined;
        }
        joined += text.substr(pos + kOpen.size(), end - pos - kOpen.size());
        pos = end + kClose.size();
    }
    return joined;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    if (size == 0)
        return 0;
    const int nType = kSQLTypes[data[0] % std::size(kSQLTypes)];
    const std::string bytes(reinterpret_cast<const char*>(data + 1), size - 1);
    const CString stored(bytes);

    CODBCFieldValue value(CODBCFieldValue::KindOfSQLType(nType));
    BOOL bCut = FALSE;
    if (!value.Exchange(stored, FALSE, bCut) && !value.IsNull())
        std::abort(); // a refused value is null
    (void)value.Format();
    if (bCut && value.GetKind() == CODBCFieldValue::Kind::Text && value.m_strValue.GetLength() != CODBCParm::kMaxTextLength)
        std::abort();

    bool broken = false;
    const CString cdata = FieldNoteCData(stored);
    const std::string joined =
        JoinCData(std::string(static_cast<LPCTSTR>(cdata), static_cast<size_t>(cdata.GetLength())), broken);
    if (broken || joined != bytes)
        std::abort();
    return 0;
}
