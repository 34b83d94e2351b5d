#include "ui/error_box.h"

#include <QMessageBox>

#include <exception>

namespace vufelor::ui {

QString ProgramTitle() {
    return QStringLiteral("Вуфелор");
}

QString WithClosingPeriod(const QString& message) {
    if (message.isEmpty() || message.back().unicode() <= u'.') {
        return message;
    }
    return message + u'.';
}

namespace {

// A modal box with one OK button and the program's title; returns when it is closed.
void ShowBox(QWidget* owner, QMessageBox::Icon icon, const QString& message) {
    QMessageBox box(icon, ProgramTitle(), WithClosingPeriod(message), QMessageBox::Ok, owner);
    // A file name in a message is shown as it is, even when it looks like markup.
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

} // namespace

void ShowErrorBox(QWidget* owner, const QString& message) {
    ShowBox(owner, QMessageBox::Critical, message);
}

void ShowNoteBox(QWidget* owner, const QString& message) {
    ShowBox(owner, QMessageBox::Information, message);
}

void RunCommand(QWidget* owner, const std::function<void()>& command) noexcept {
    QString message;
    try {
        command();
        return;
    } catch (const std::exception& failure) {
        message = QString::fromUtf8(failure.what());
    } catch (...) {
        message = QStringLiteral("Unknown error");
    }
    try {
        ShowErrorBox(owner, message);
    } catch (...) {
        // The box itself failed (out of memory): there is no other way left to tell the user.
    }
}

} // namespace vufelor::ui
