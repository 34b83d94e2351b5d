#pragma once

#include "exact.h"

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <QMap>
#include <QString>
#include <QStringList>
#include <QTest>
#include <utility>

// Every number of the speaker record by name, so a test row can say which ones a step changed.
inline const std::pair<const char*, double vufelor::SpeakerRecord::*> RecordNumbers[] = {
    {"Re", &vufelor::SpeakerRecord::Re},
    {"Fs", &vufelor::SpeakerRecord::Fs},
    {"Rmax", &vufelor::SpeakerRecord::Rmax},
    {"Diameter", &vufelor::SpeakerRecord::Diameter},
    {"Z1k", &vufelor::SpeakerRecord::Z1k},
    {"F1", &vufelor::SpeakerRecord::F1},
    {"F2", &vufelor::SpeakerRecord::F2},
    {"AddedMass", &vufelor::SpeakerRecord::AddedMass},
    {"FsLoaded", &vufelor::SpeakerRecord::FsLoaded},
    {"R0", &vufelor::SpeakerRecord::R0},
    {"R12", &vufelor::SpeakerRecord::R12},
    {"X1k", &vufelor::SpeakerRecord::X1k},
    {"Sd", &vufelor::SpeakerRecord::Sd},
    {"L", &vufelor::SpeakerRecord::L},
    {"Qms", &vufelor::SpeakerRecord::Qms},
    {"Qes", &vufelor::SpeakerRecord::Qes},
    {"Qts", &vufelor::SpeakerRecord::Qts},
    {"Cms", &vufelor::SpeakerRecord::Cms},
    {"Mms", &vufelor::SpeakerRecord::Mms},
    {"Mmd", &vufelor::SpeakerRecord::Mmd},
    {"Vas", &vufelor::SpeakerRecord::Vas},
};

using Numbers = QMap<QString, double>;

// A record whose every number holds the same mark, to see which ones a step records.
constexpr double Mark = 77.0;

inline vufelor::SpeakerRecord MarkedRecord() {
    vufelor::SpeakerRecord record;
    for (const auto& [name, member] : RecordNumbers) {
        record.*member = Mark;
    }
    return record;
}

// Every record number is either the expected value or still the mark.
inline void CheckRecord(const vufelor::SpeakerRecord& record, const Numbers& expected) {
    for (const auto& [name, member] : RecordNumbers) {
        const double want = expected.value(name, Mark);
        QVERIFY2(Same(record.*member, want), QByteArray(name) + ": actual " +
                                                 Shown(record.*member) + ", expected " +
                                                 Shown(want));
    }
}

// Field texts that also remember the order of the writes.
class LoggedFields : public vufelor::FieldTable {
public:
    void setText(std::string_view name, std::string_view text) override {
        writes << QString::fromUtf8(name.data(), qsizetype(name.size()));
        FieldTable::setText(name, text);
    }
    QString operator[](const char* name) const { return QString::fromStdString(text(name)); }

    QStringList writes;
};

// A text written with a point, in the given separator.
inline QString InSeparator(QString text, char32_t separator) {
    return separator == U',' ? text.replace('.', ',') : text;
}

// Types the inputs, written with a point, into the named fields in the given separator, without
// logging them as writes.
inline void TypeInputs(LoggedFields& fields, const QStringList& names, const QStringList& inputs,
                       char32_t separator) {
    for (qsizetype i = 0; i < names.size(); ++i) {
        fields.FieldTable::setText(names[i].toStdString(),
                                   InSeparator(inputs[i], separator).toStdString());
    }
}
