#pragma once

#include "calc/field_access.h"
#include "calc/speaker_record.h"
#include "ui/file_dialogs.h"
#include "ui_form1.h"
#include "workflow/window_driver.h"

#include <QWidget>

#include <string>
#include <string_view>

class QPushButton;

// The program's one window: the input and result fields, the two step buttons, the file,
// print and exit buttons. It owns the speaker record for the program's whole life and lets
// the commands reach its fields by their control names.
// It stays outside vufelor::ui: its meta-object class name, which accessibility tools (UI
// Automation's ClassName on Windows) report for the window, is the form's name, TForm1.
class TForm1 : public QWidget, public vufelor::calc::FieldAccess {
    Q_OBJECT

public:
    explicit TForm1(QWidget* parent = nullptr);

    // The text of a named edit or label, and setting it; UTF-8.
    std::string text(std::string_view name) const override;
    void setText(std::string_view name, std::string_view text) override;
    // The system's decimal separator, read at start and whenever the regional settings change;
    // tests set one of their own.
    char32_t separator() const override { return separator_; }
    void setSeparator(char32_t separator) { separator_ = separator; }

    vufelor::calc::SpeakerRecord& record() { return record_; }
    const vufelor::calc::SpeakerRecord& record() const { return record_; }
    // What the two "Ok" buttons recorded: what the window's report and exports are built from.
    const vufelor::workflow::WindowDriver& driver() const { return driver_; }
    Ui::TForm1& controls() { return ui; }

    // Opens the file named when the program started, sorted as "Открыть" sorts a file left on
    // its default type (KindOfFileNamedAtStart): a curve as the free-air curve type opens it, a
    // parameter file as the parameter file type does, with the same messages in the error box
    // and the same curve window. The dialogs then start in its folder.
    void openFileNamedAtStart(const std::string& path);
    const Ui::TForm1& controls() const { return ui; }

public slots:
    // Click handlers. Each click runs through the error box's wrapper, so a handler may throw.
    void Button1Click(); // upper "Ok": the electrical step
    void Button2Click(); // lower "Ok": the mechanical step
    void Button3Click(); // "На печать"
    void Button4Click(); // "Возврат"
    void Button5Click(); // "Выход"
    void Button6Click(); // "Открыть"
    void Button7Click(); // "Сохранить"

protected:
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void wire(QPushButton* button, void (TForm1::*handler)());
    void open(const std::string& path, vufelor::ui::OpenKind kind);
    QWidget* control(std::string_view name) const;

    Ui::TForm1 ui;
    vufelor::calc::SpeakerRecord record_;
    vufelor::workflow::WindowDriver driver_;
    char32_t separator_ = U'.';
    bool centred_ = false;
};
