#pragma once

#include <QString>
#include <QStringList>

#include <initializer_list>
#include <string_view>

// A control name from calc/field_names.h as Qt wants it.
inline QString Name(std::string_view name) {
    return QString::fromUtf8(name.data(), qsizetype(name.size()));
}

inline QStringList Names(std::initializer_list<std::string_view> names) {
    QStringList list;
    for (const std::string_view name : names) {
        list << Name(name);
    }
    return list;
}
