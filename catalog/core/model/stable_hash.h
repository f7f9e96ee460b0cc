#pragma once

#include <QtGlobal>

// A fixed integer mix (splitmix64), so generated dates and popularity never change between runs.
constexpr quint64 stableHash(quint64 value)
{
    value += 0x9e3779b97f4a7c15ULL;
    value = (value ^ (value >> 30)) * 0xbf58476d1ce4e5b9ULL;
    value = (value ^ (value >> 27)) * 0x94d049bb133111ebULL;
    return value ^ (value >> 31);
}
