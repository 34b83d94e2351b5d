#pragma once

// A measured driver typed into the window, field by field, as the user fills it in before each
// "Ok". The window tests share it, so that a change of how the window takes its readings is
// made here once.
#include "calc/field_names.h"
#include "field_name.h"
#include "ui/form1.h"

#include <QLineEdit>
#include <QPushButton>
#include <QString>
#include <QtTest>

#include <string_view>
#include <utility>
#include <vector>

// Texts by field name (calc/field_names.h). A point in a text stands for the window's decimal
// separator, so that one driver reads the same on a system that writes commas.
using Readings = std::vector<std::pair<std::string_view, QString>>;

// What the user has written down for one driver.
struct MeasuredDriver {
    QString model;       // typed only when not empty
    Readings electrical; // what the upper "Ok" takes: Re, Rmax, Diameter, Z1k
    Readings mechanical; // what the lower "Ok" takes: Fs, F1, F2, AddedMass, FsLoaded
};

enum class Typing {
    Whole,    // each text put into its field at once, as when pasted
    KeyByKey, // the field cleared, then each character a key press
};

inline void TypeReadings(TForm1& form, const Readings& readings, Typing typing = Typing::Whole) {
    const char32_t separator = form.separator();
    const QString separatorText = QString::fromUcs4(&separator, 1);
    for (const auto& [name, text] : readings) {
        const QString typed = QString(text).replace(u'.', separatorText);
        if (typing == Typing::Whole) {
            form.setText(name, typed.toStdString());
            continue;
        }
        auto* edit = form.findChild<QLineEdit*>(Name(name));
        QVERIFY2(edit, name.data());
        edit->clear();
        QTest::keyClicks(edit, typed);
    }
}

// The model name and the readings of the upper "Ok", not yet pressed.
inline void TypeElectrical(TForm1& form, const MeasuredDriver& driver,
                           Typing typing = Typing::Whole) {
    if (!driver.model.isEmpty()) {
        form.setText(vufelor::calc::field::ModelName, driver.model.toStdString());
    }
    TypeReadings(form, driver.electrical, typing);
}

inline void TypeMechanical(TForm1& form, const MeasuredDriver& driver,
                           Typing typing = Typing::Whole) {
    TypeReadings(form, driver.mechanical, typing);
}

// Every reading typed, and neither "Ok" pressed.
inline void TypeDriver(TForm1& form, const MeasuredDriver& driver) {
    TypeElectrical(form, driver);
    TypeMechanical(form, driver);
}

// Each step's readings typed and its "Ok" pressed, the upper first.
inline void RunBothSteps(TForm1& form, const MeasuredDriver& driver) {
    TypeElectrical(form, driver);
    QTest::mouseClick(form.controls().Button1, Qt::LeftButton);
    TypeMechanical(form, driver);
    QTest::mouseClick(form.controls().Button2, Qt::LeftButton);
}
