#include "ui/error_box.h"

#include <QCoreApplication>
#include <QFileInfo>
#include <QMessageBox>

#include <exception>

namespace vufelor::ui {

QString ApplicationTitle(const QString& programFile) {
    QString name = QFileInfo(programFile).fileName();
    const qsizetype point = name.indexOf(u'.');
    if (point >= 0) {
        name.truncate(point);
    }
    return name.left(1) + name.mid(1).toLower();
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
    QMessageBox box(icon, ApplicationTitle(QCoreApplication::applicationFilePath()),
                    WithClosingPeriod(message), QMessageBox::Ok, owner);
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
