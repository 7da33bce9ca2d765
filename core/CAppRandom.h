#pragma once
// The program's one random-number generator for the whole run: the
// simulated instruments draw their readings from it. Its bounds are set,
// then each draw gives an integer from the lower to the upper bound, both
// included. It starts from an unpredictable seed; tests give it a fixed
// one, so that a run's readings are the same every time.

#include <cstdint>
#include <random>

class CAppRandom {
public:
    CAppRandom();

    void Seed(std::uint32_t nSeed);
    // Bounds in either order are taken lower first.
    void SetBounds(int nLo, int nHi);
    int Draw();
    // SetBounds and Draw in one.
    int Draw(int nLo, int nHi);

private:
    std::mt19937 m_engine;
    int m_nLo = 0;
    int m_nHi = 0;
};

CAppRandom& GetAppRandom();
