#include "setup/NMEA183ParmOrder.h"

#include "model/CKiv_DevLibNode.h"
#include "model/CKiv_DevParm.h"

#include <algorithm>
#include <vector>

namespace {

// Gathers every later parameter of a message right behind the first one,
// in the order met; the messages keep the order of their first parameter.
BOOL GroupByMessage(std::vector<CKiv_DevParm*>& parms, CString& error)
{
    for (size_t i = 0; i < parms.size();) {
        const CKiv_DevParm* pFirst = parms[i];
        if (pFirst->m_strNMEA183Msg.IsEmpty()) {
            error.Format("Invalid parameter %d (%s).  Please be sure that the unit is correct.", static_cast<int>(i),
                         CKiv_DevLibNode::GetParmLabel(pFirst->m_dwNID).GetString());
            return FALSE;
        }
        auto groupEnd = std::stable_partition(parms.begin() + static_cast<std::ptrdiff_t>(i), parms.end(),
                                              [&](const CKiv_DevParm* p) {
                                                  return p->m_strNMEA183Msg == pFirst->m_strNMEA183Msg;
                                              });
        i = static_cast<size_t>(groupEnd - parms.begin());
    }
    return TRUE;
}

BOOL CheckFieldsAndCount(const std::vector<CKiv_DevParm*>& parms, CString& error)
{
    int nMessages = 0;
    for (size_t i = 0; i < parms.size(); ++i) {
        const CKiv_DevParm* p = parms[i];
        if (p->m_nNMEA183Field < 1 || p->m_nNMEA183Field > kNMEA183MaxField) {
            error.Format("Invalid field number '%d' for NMEA183 message '%s'.  The field number must be from 1 to 24.",
                         p->m_nNMEA183Field, p->m_strNMEA183Msg.GetString());
            return FALSE;
        }
        if (i == 0 || parms[i - 1]->m_strNMEA183Msg != p->m_strNMEA183Msg)
            ++nMessages;
    }
    if (nMessages > kNMEA183MaxMessages) {
        error.Format("Only 3 unique NMEA183 messages are allowed per sensor.  Your selection has resulted in %d messages.",
                     nMessages);
        return FALSE;
    }
    return TRUE;
}

} // namespace

BOOL OrderNMEA183Parms(std::vector<CKiv_DevParm*>& parms, CString& error)
{
    std::vector<CKiv_DevParm*> ordered = parms;
    if (!GroupByMessage(ordered, error) || !CheckFieldsAndCount(ordered, error))
        return FALSE;
    // Within a message by field number; equal fields keep their order.
    for (auto first = ordered.begin(); first != ordered.end();) {
        auto last = std::find_if(first, ordered.end(), [&](const CKiv_DevParm* p) {
            return p->m_strNMEA183Msg != (*first)->m_strNMEA183Msg;
        });
        std::stable_sort(first, last, [](const CKiv_DevParm* a, const CKiv_DevParm* b) {
            return a->m_nNMEA183Field < b->m_nNMEA183Field;
        });
        first = last;
    }
    parms = std::move(ordered);
    return TRUE;
}
