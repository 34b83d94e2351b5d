#include "ui/form1.h"

#include "calc/field_names.h"
#include "calc/field_numbers.h"
#include "files/parameter_file_commands.h"
#include "ui/curve_offer.h"
#include "ui/curve_open.h"
#include "ui/curve_window.h"
#include "ui/decimal_separator.h"
#include "ui/driver_export.h"
#include "ui/error_box.h"
#include "ui/file_dialogs.h"
#include "ui/fonts.h"
#include "ui/hints.h"
#include "ui/print_layout.h"
#include "ui/window_printing.h"
#include "ui/window_report.h"

#include <QApplication>
#include <QEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>

#include <optional>
#include <stdexcept>

namespace {

// A label placed without a size takes the size of its text ("autoSize"). One placed with a
// size keeps it, and grows where this system's font draws its text a pixel or two wider.
// Label37 alone keeps its size and cuts a longer text at its right edge ("clipsText").
void FitToText(QLabel* label) {
    if (label->property("autoSize").toBool()) {
        label->adjustSize();
    } else if (!label->property("clipsText").toBool()) {
        label->resize(label->size().expandedTo(label->sizeHint()));
    }
}

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// A fixed-size window with a close box, but no minimize or maximize box.
constexpr Qt::WindowFlags WindowFrame = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                                        Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;

} // namespace

TForm1::TForm1(QWidget* parent) : QWidget(parent, WindowFrame) {
    // Set before the controls exist, so that none of them first lays out its text in the
    // system's default face.
    setFont(vufelor::ui::WindowFont());
    ui.setupUi(this);
    vufelor::ui::ApplyFonts(this);
    for (QLabel* label : findChildren<QLabel*>()) {
        FitToText(label);
    }
    vufelor::ui::ApplyHintTiming(this);

    // The window stands on the button-face colour; labels have no background of their own.
    QPalette face = palette();
    face.setColor(QPalette::Window, face.color(QPalette::Button));
    setPalette(face);
    setAutoFillBackground(true);

    // The line between the input and the result areas: the shadow half of a lowered line.
    QPalette line = ui.Bevel5->palette();
    line.setColor(QPalette::WindowText, line.color(QPalette::Dark));
    ui.Bevel5->setPalette(line);

    QPalette menuText = ui.Button4->palette();
    menuText.setColor(QPalette::ButtonText, QApplication::palette("QMenu").color(QPalette::Text));
    ui.Button4->setPalette(menuText);

    separator_ = vufelor::ui::SystemSeparator();
    vufelor::ui::ForwardRegionalSettingsChanges(this);

    wire(ui.Button1, &TForm1::Button1Click);
    wire(ui.Button2, &TForm1::Button2Click);
    wire(ui.Button3, &TForm1::Button3Click);
    wire(ui.Button4, &TForm1::Button4Click);
    wire(ui.Button5, &TForm1::Button5Click);
    wire(ui.Button6, &TForm1::Button6Click);
    wire(ui.Button7, &TForm1::Button7Click);
}

void TForm1::wire(QPushButton* button, void (TForm1::*handler)()) {
    connect(button, &QPushButton::clicked, this, [this, handler] {
        vufelor::ui::RunCommand(this, [this, handler] { (this->*handler)(); });
    });
}

QWidget* TForm1::control(std::string_view name) const {
    auto* found = findChild<QWidget*>(FromUtf8(name), Qt::FindDirectChildrenOnly);
    if (found == nullptr) {
        throw std::invalid_argument("The window has no field named " + std::string(name));
    }
    return found;
}

std::string TForm1::text(std::string_view name) const {
    QWidget* field = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        return edit->text().toStdString();
    }
    if (auto* label = qobject_cast<QLabel*>(field)) {
        return label->text().toStdString();
    }
    throw std::invalid_argument("The control " + std::string(name) + " holds no text");
}

void TForm1::setText(std::string_view name, std::string_view text) {
    QWidget* field = control(name);
    if (auto* edit = qobject_cast<QLineEdit*>(field)) {
        edit->setText(FromUtf8(text));
        // A number longer than the field shows its first digits, not its last.
        edit->setCursorPosition(0);
    } else if (auto* label = qobject_cast<QLabel*>(field)) {
        label->setText(FromUtf8(text));
        FitToText(label);
    } else {
        throw std::invalid_argument("The control " + std::string(name) + " holds no text");
    }
}

void TForm1::Button1Click() {
    driver_.runElectricalStep(record_, *this);
}

void TForm1::Button2Click() {
    driver_.runMechanicalStep(record_, *this);
}

// The window stays in the report layout even when printing fails; "Возврат" brings it back.
void TForm1::Button3Click() {
    vufelor::ui::ShowPrintLayout(*this);
    vufelor::ui::PrintWindow(*this);
}

void TForm1::Button4Click() {
    vufelor::ui::ShowEditLayout(*this);
}

void TForm1::Button5Click() {
    close();
}

// The file type chosen in the dialog says what the file is, unless the file plainly says
// otherwise.
void TForm1::Button6Click() {
    const std::optional<vufelor::ui::FileToOpen> chosen = vufelor::ui::AskFileToOpen(this);
    if (!chosen) {
        return;
    }
    open(chosen->path, chosen->kind);
}

void TForm1::openFileNamedAtStart(const std::string& path) {
    // Should it ask for Re first, "Открыть" then starts where the file is.
    vufelor::ui::RememberFolderOf(path);
    vufelor::ui::RunCommand(this, [&] { open(path, vufelor::ui::KindOfFileNamedAtStart(path)); });
}

void TForm1::open(const std::string& path, vufelor::ui::OpenKind chosen) {
    const std::optional<vufelor::ui::OpenKind> kind =
        vufelor::ui::ConfirmOpenKind(this, vufelor::ui::FileToOpen{path, chosen});
    if (!kind) {
        return;
    }
    if (*kind == vufelor::ui::OpenKind::ParameterFile) {
        vufelor::files::OpenParameterFile(record_, *this, [&] { return std::optional(path); });
        return;
    }
    vufelor::ui::OpenCurveAndShow(this, *this, path, *kind == vufelor::ui::OpenKind::LoadedCurve);
}

// The type chosen in the save dialog decides what is written: the parameter file, as always, the
// PDF report, or the driver for another program.
void TForm1::Button7Click() {
    const auto choice = vufelor::ui::AskFileToSave(this, text(vufelor::calc::field::ModelName));
    if (!choice) {
        return;
    }
    switch (choice->type) {
    case vufelor::ui::SaveType::ParameterFile:
        vufelor::files::SaveParameterFile(record_, *this,
                                          [&choice] { return std::optional(choice->path); });
        return;
    case vufelor::ui::SaveType::Report:
        vufelor::ui::SaveWindowReport(driver_, *this, choice->path);
        return;
    case vufelor::ui::SaveType::Export: {
        const std::string note =
            vufelor::ui::ExportDriver(driver_, *this, choice->path, *choice->format);
        if (!note.empty()) {
            vufelor::ui::ShowNoteBox(this, QString::fromStdString(note));
        }
    }
    }
}

void TForm1::changeEvent(QEvent* event) {
    if (event->type() == QEvent::LocaleChange) {
        separator_ = vufelor::ui::SystemSeparator();
    }
    QWidget::changeEvent(event);
}

void TForm1::showEvent(QShowEvent* event) {
    // Centred on the screen the first time it is shown; after that it stays where it is put.
    if (!centred_ && isWindow()) {
        centred_ = true;
        if (const QScreen* where = screen()) {
            QRect frame = frameGeometry();
            frame.moveCenter(where->geometry().center());
            move(frame.topLeft());
        }
    }
    QWidget::showEvent(event);
}
