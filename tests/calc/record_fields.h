#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"

#include <QMap>
#include <QString>
#include <QStringList>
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
inline vufelor::SpeakerRecord MarkedRecord(double mark) {
    vufelor::SpeakerRecord record;
    for (const auto& [name, member] : RecordNumbers) {
        record.*member = mark;
    }
    return record;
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

