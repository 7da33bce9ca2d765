#include "core/CAppRandom.h"

#include <utility>

CAppRandom::CAppRandom() : m_engine(std::random_device{}()) {}

void CAppRandom::Seed(std::uint32_t nSeed)
{
    m_engine.seed(nSeed);
}

void CAppRandom::SetBounds(int nLo, int nHi)
{
    if (nLo > nHi)
        std::swap(nLo, nHi);
    m_nLo = nLo;
    m_nHi = nHi;
}

int CAppRandom::Draw()
{
    // Written out rather than through uniform_int_distribution, whose
    // sequence differs between standard libraries: a seed must give the
    // same readings wherever the tests run.
    const std::uint64_t nSpan = static_cast<std::uint64_t>(static_cast<std::int64_t>(m_nHi) - m_nLo) + 1;
    const std::uint64_t nLimit = (std::uint64_t{1} << 32) - ((std::uint64_t{1} << 32) % nSpan);
    std::uint64_t nRaw = m_engine();
    while (nRaw >= nLimit)
        nRaw = m_engine();
    return static_cast<int>(m_nLo + static_cast<std::int64_t>(nRaw % nSpan));
}

int CAppRandom::Draw(int nLo, int nHi)
{
    SetBounds(nLo, nHi);
    return Draw();
}

CAppRandom& GetAppRandom()
{
    static CAppRandom random;
    return random;
}
