#pragma once

#include "calc/failure.h"

#include <QString>

#include <functional>

// The message of the Failure that an action throws; empty when it throws none.
inline QString FailureOf(const std::function<void()>& action) {
    try {
        action();
    } catch (const vufelor::calc::Failure& failure) {
        return QString::fromUtf8(failure.what());
    }
    return {};
}
