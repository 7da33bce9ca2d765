#include "protocols/CTermKeyQueue.h"

int CTermKeyQueue::PushKey(char ch)
{
    const int nNext = (m_nWrite + 1) % Slots;
    if (nNext == m_nRead)
        return 0;
    m_keys[m_nWrite] = ch;
    m_nWrite = nNext;
    return 1;
}

int CTermKeyQueue::PushString(const char* text)
{
    for (; text != nullptr && *text != '\0'; ++text)
        if (PushKey(*text) == 0)
            return 0;
    return 1;
}

char CTermKeyQueue::PopKey()
{
    if (IsEmpty())
        return 0;
    const char ch = m_keys[m_nRead];
    m_nRead = (m_nRead + 1) % Slots;
    return ch;
}
