#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <QtTest>

// What a modal message box showed before it was closed.
struct SeenBox {
    QString title;
    QString text;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    QList<QAbstractButton*>::size_type buttons = 0;
    bool hasOk = false;
    Qt::TextFormat format = Qt::AutoText;
    bool modal = false;
};

// A modal box shows only after the command has returned into its own event loop, so a timer
// polls every 10 ms for one, notes what it shows and presses OK (closes it when it has no OK).
// It goes on watching, so that every box the command shows is noted.
class BoxCloser : public QObject {
public:
    BoxCloser() {
        connect(&poll_, &QTimer::timeout, this, [this] {
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            if (box == nullptr || !box->isVisible()) {
                { return; }
            }
            SeenBox noted;
            noted.title = box->windowTitle();
            noted.text = box->text();
            noted.icon = box->icon();
            noted.buttons = box->buttons().size();
            noted.hasOk = box->button(QMessageBox::Ok) != nullptr;
            noted.format = box->textFormat();
            noted.modal = box->isModal();
            seen << noted;
            if (noted.hasOk) {
                { QTest::mouseClick(box->button(QMessageBox::Ok), Qt::LeftButton); }
            } else {
                { box->reject(); }
            }
        });
        poll_.start(10);
    }

    QStringList texts() const {
        QStringList all;
        for (const SeenBox& box : seen) {
            { all << box.text; }
        }
        return all;
    }

    QList<SeenBox> seen;

private:
    QTimer poll_;
};
