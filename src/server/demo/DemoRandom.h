/*
 * Deterministic random numbers for the demo data generator. splitmix64 steps a 64-bit counter and
 * scrambles it, mix folds two values into one splitmix output, and Random runs a xoshiro256**
 * state filled by splitmix64. Every draw helper is built on next(), so the order of calls on one
 * Random object fixes every value it returns.
 */
#pragma once

#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <vector>

namespace Demo {

// splitmix64: seeds the generators and hashes (seed, stream, index) triples.
inline uint64_t splitmix64(uint64_t &state)
{
    uint64_t z = (state += 0x9E3779B97F4A7C15ull);
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

inline uint64_t mix(uint64_t a, uint64_t b)
{
    uint64_t s = a ^ (b * 0xD1B54A32D192ED03ull);
    return splitmix64(s);
}

// xoshiro256**: the data generator's only source of chance, so a seed gives
// the same database on every machine.
class Random
{
public:
    explicit Random(uint64_t seed) { reseed(seed); }
    // Folding stream and index into the seed gives each triple its own generator, so its draws do
    // not depend on how many draws other generators made.
    Random(uint64_t seed, uint64_t stream, uint64_t index = 0) { reseed(mix(mix(seed, stream), index)); }

    void reseed(uint64_t seed)
    {
        uint64_t s = seed;
        for (uint64_t &v : m_s)
            v = splitmix64(s);
    }

    uint64_t next()
    {
        const uint64_t result = rotl(m_s[1] * 5, 7) * 9;
        const uint64_t t = m_s[1] << 17;
        m_s[2] ^= m_s[0];
        m_s[3] ^= m_s[1];
        m_s[1] ^= m_s[2];
        m_s[0] ^= m_s[3];
        m_s[2] ^= t;
        m_s[3] = rotl(m_s[3], 45);
        return result;
    }

    // [0, 1)
    double real() { return double(next() >> 11) * (1.0 / 9007199254740992.0); }
    double real(double lo, double hi) { return lo + (hi - lo) * real(); }
    // [lo, hi], both included
    int range(int lo, int hi) { return lo + int(next() % uint64_t(int64_t(hi) - lo + 1)); }
    // Zero or negative n gives 0 without drawing, so the sequence does not advance.
    int below(int n) { return n <= 0 ? 0 : int(next() % uint64_t(n)); }
    bool chance(double p) { return real() < p; }

    template <typename T> const T &pick(const std::vector<T> &v) { return v[size_t(below(int(v.size())))]; }
    template <typename T, size_t N> const T &pick(const T (&a)[N]) { return a[size_t(below(int(N)))]; }
    // Index chosen with the given weights.
    int weighted(std::initializer_list<double> weights)
    {
        double total = 0;
        for (double w : weights)
            total += w;
        // Example: weights {1, 3} give total 4; r in [0, 1) returns 0, r in [1, 4) drops to [0, 3)
        // and returns 1.
        double r = real() * total;
        int i = 0;
        for (double w : weights) {
            if (r < w)
                return i;
            r -= w;
            ++i;
        }
        return int(weights.size()) - 1;
    }

private:
    // k must be between 1 and 63, because a shift by 64 is undefined; the callers pass 7 and 45.
    static uint64_t rotl(uint64_t x, int k) { return (x << k) | (x >> (64 - k)); }
    uint64_t m_s[4];
};

} // namespace Demo
