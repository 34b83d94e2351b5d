#include "ui/print_layout.h"

#include "calc/field_names.h"
#include "ui/form1.h"

#include <QColor>
#include <QPalette>
#include <QWidget>

#include <initializer_list>

namespace vufelor::ui {
namespace {

void SetBackground(QWidget& window, const QColor& colour) {
    QPalette palette = window.palette();
    palette.setColor(QPalette::Window, colour);
    window.setPalette(palette);
}

void SetShown(std::initializer_list<QWidget*> controls, bool shown) {
    for (QWidget* control : controls) {
        control->setVisible(shown);
    }
}

// Both layouts make their changes in the same order; only the values differ.
void ShowLayout(TForm1& window, bool report) {
    Ui::TForm1& ui = window.controls();
    // Labels have no background of their own, so they stand on whatever the window shows.
    SetBackground(window, report ? QColor(Qt::white) : window.palette().color(QPalette::Button));
    SetShown({ui.Button1, ui.Button2, ui.Button3}, !report);
    ui.Button4->setVisible(report);
    ui.Button5->setVisible(!report);
    SetShown({ui.Bevel1, ui.Bevel2, ui.Bevel4}, !report);
    SetShown({ui.Label37, ui.Label38}, !report);
    window.setText(calc::field::InputsHeading,
                   report ? "Исходные данные" : "Введите исходные данные:");
    SetShown({ui.Label5, ui.Label6, ui.Label9, ui.Label12, ui.Label30, ui.Label31, ui.Label14,
              ui.Label8, ui.Label33, ui.Label32},
             !report);
    SetShown({ui.Edit6, ui.Edit7, ui.Edit8, ui.Edit9}, !report);
}

} // namespace

void ShowPrintLayout(TForm1& window) {
    ShowLayout(window, true);
}

void ShowEditLayout(TForm1& window) {
    ShowLayout(window, false);
}

} // namespace vufelor::ui
