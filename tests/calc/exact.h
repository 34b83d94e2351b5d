#pragma once

#include <QByteArray>
#include <charconv>
#include <cmath>

// Floating-point values compared bit for bit, sign of zero included (QCOMPARE would compare
// them fuzzily).
template <typename T> inline bool Same(T actual, T expected) {
    if (std::isnan(actual) || std::isnan(expected)) {
        return std::isnan(actual) && std::isnan(expected);
    }
    return actual == expected && std::signbit(actual) == std::signbit(expected);
}

template <typename T> inline QByteArray Shown(T value) {
    char text[64];
    const auto end = std::to_chars(text, text + sizeof text, value).ptr;
    return QByteArray(text, int(end - text));
}

#define QCOMPARE_EXACT(actual, expected)                                                           \
    QVERIFY2(Same(actual, expected), "actual " + Shown(actual) + ", expected " + Shown(expected))
