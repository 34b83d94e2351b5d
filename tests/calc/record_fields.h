#pragma once

#include "exact.h"
#include "field_name.h"

#include "calc/field_access.h"
#include "calc/field_names.h"
#include "calc/record_numbers.h"
#include "calc/speaker_record.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>

#include <initializer_list>
#include <string_view>
#include <vector>

using Numbers = QMap<QString, double>;

// A record whose every number holds the same mark, to see which ones a step records.
constexpr double Mark = 77.0;

inline vufelor::calc::SpeakerRecord MarkedRecord() {
    vufelor::calc::SpeakerRecord record;
    for (const vufelor::calc::RecordNumber& number : vufelor::calc::RecordNumbers) {
        record.*number.member = Mark;
    }
    return record;
}

// Every record number is either the expected value, looked up by its name, or still the mark.
inline void CheckRecord(const vufelor::calc::SpeakerRecord& record, const Numbers& expected) {
    for (const vufelor::calc::RecordNumber& number : vufelor::calc::RecordNumbers) {
        const double actual = record.*number.member;
        const double want = expected.value(Name(number.name), Mark);
        QVERIFY2(Same(actual, want), Name(number.name).toUtf8() + ": actual " + Shown(actual) +
                                         ", expected " + Shown(want));
    }
}

// Field texts that also remember the order of the writes.
class LoggedFields : public vufelor::calc::FieldTable {
public:
    using FieldTable::FieldTable;

    void setText(std::string_view name, std::string_view text) override {
        writes << Name(name);
        FieldTable::setText(name, text);
    }
    QString operator[](std::string_view name) const { return QString::fromStdString(text(name)); }

    QStringList writes;
};

// A text written with a point, in the given separator.
inline QString InSeparator(QString text, char32_t separator) {
    return separator == U',' ? text.replace('.', ',') : text;
}

// Types the inputs, written with a point, into the named fields in the fields' separator,
// without logging them as writes.
inline void TypeInputs(LoggedFields& fields, const std::vector<std::string_view>& names,
                       const QStringList& inputs) {
    for (std::size_t i = 0; i < names.size(); ++i) {
        fields.FieldTable::setText(
            names[i], InSeparator(inputs[qsizetype(i)], fields.separator()).toStdString());
    }
}
