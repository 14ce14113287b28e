#pragma once

#include <cstdint>

namespace Tavrix {

// A small deterministic generator (splitmix64 seeding, xorshift64*): the
// same seed gives the same sequence on every machine, so replays match.
class CRandom {
public:
    static constexpr uint64_t kDefaultSeed = 0x7461767269780001ull;

    explicit CRandom(uint64_t seed = kDefaultSeed) { reseed(seed); }

    void reseed(uint64_t seed) {
        uint64_t z = seed + 0x9e3779b97f4a7c15ull;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        m_state = z ? z : kDefaultSeed; // xorshift must never hold 0
    }

    uint64_t next() {
        m_state ^= m_state >> 12;
        m_state ^= m_state << 25;
        m_state ^= m_state >> 27;
        return m_state * 0x2545f4914f6cdd1dull;
    }

    // Uniform in [0, 1).
    double nextUnit() { return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0); }

private:
    uint64_t m_state = kDefaultSeed;
};

} // namespace Tavrix
