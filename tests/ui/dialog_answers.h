#pragma once

// Clicks a button and answers the modal dialogs its command opens, as the user answers them.
#include <QApplication>
#include <QFileDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QtTest>

#include "qt_file_dialog.h"

#include <functional>

// One answer to one modal dialog: true when it took the dialog.
using Answer = std::function<bool(QWidget*)>;

// Clicks the button and answers the modal dialogs that the command opens, in order.
// Returns how many answers were left unused.
inline qsizetype ClickAnswering(QPushButton* button, QList<Answer> answers) {
    // A dialog stays the active one for a moment after it is answered; it is answered again
    // only once another dialog has come in between.
    QPointer<QWidget> lastAnswered;
    QTimer poll;
    poll.setInterval(10);
    QObject::connect(&poll, &QTimer::timeout, [&] {
        QWidget* modal = QApplication::activeModalWidget();
        if (modal == nullptr || answers.isEmpty() || modal == lastAnswered) {
            return;
        }
        if (answers.front()(modal)) {
            lastAnswered = modal;
            answers.pop_front();
        }
    });
    poll.start();
    QTest::mouseClick(button, Qt::LeftButton);
    return answers.size();
}

// Accepting a dialog may open another one (the question before replacing a file), so it is
// done from the event loop, not from inside the poll.
inline Answer ChooseFile(const QString& path) {
    return [path](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        auto* name = dialog ? dialog->findChild<QLineEdit*>("fileNameEdit") : nullptr;
        if (name == nullptr) {
            return false;
        }
        // Typed as the user types it: selectFile() leaves the name alone while it has the focus.
        name->setText(path);
        QMetaObject::invokeMethod(dialog, "accept", Qt::QueuedConnection);
        return true;
    };
}

inline Answer CancelDialog() {
    return [](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            return false;
        }
        QMetaObject::invokeMethod(dialog, "reject", Qt::QueuedConnection);
        return true;
    };
}

// Answers a message box with one of its standard buttons, keeping its text.
inline Answer PressInBox(QMessageBox::StandardButton which, QString* text = nullptr) {
    return [which, text](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (box == nullptr || box->button(which) == nullptr) {
            return false;
        }
        if (text != nullptr) {
            *text = box->text();
        }
        box->button(which)->click();
        return true;
    };
}

// Chooses a file as ChooseFile does, after picking the dialog's file type.
inline Answer ChooseFileOfType(const QString& path, const QString& nameFilter) {
    return [path, nameFilter](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (dialog == nullptr) {
            return false;
        }
        dialog->selectNameFilter(nameFilter);
        return ChooseFile(path)(modal);
    };
}
