#include "protocols/CTermScreen.h"

#include <algorithm>

namespace {
constexpr char kBackspace = 8;
} // namespace

void CTermScreen::AppendText(const std::string& text)
{
    TrimOldest();
    size_t nErase = 0;
    const std::string resolved = ResolveBackspaces(text, nErase);
    m_text.erase(m_text.size() - std::min(nErase, m_text.size()));
    m_text += resolved;
    RestartLastLineAfterCarriageReturn();
    ++m_nChanges;
}

void CTermScreen::TrimOldest()
{
    if (m_text.size() >= kTrimAt)
        m_text.erase(0, kTrimBy);
}

std::string CTermScreen::ResolveBackspaces(const std::string& text, size_t& nErase)
{
    std::string out;
    out.reserve(text.size());
    nErase = 0;
    for (const char ch : text) {
        if (ch != kBackspace)
            out.push_back(ch);
        else if (!out.empty())
            out.pop_back();
        else
            ++nErase;
    }
    return out;
}

// A device that rewrites its line (a progress count, a prompt) sends CR
// and the new text: the line starts over with the character after the CR.
void CTermScreen::RestartLastLineAfterCarriageReturn()
{
    const size_t n = m_text.size();
    if (n < 2 || m_text[n - 2] != '\r' || m_text[n - 1] == '\n')
        return;
    const char ch = m_text[n - 1];
    const size_t lineFeed = m_text.rfind('\n', n - 2);
    const size_t lineStart = lineFeed == std::string::npos ? 0 : lineFeed + 1;
    m_text.erase(lineStart);
    m_text.push_back(ch);
}
