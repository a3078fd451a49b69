// The message boxes Tavrolin shows the user, one at a time.
//
// A box opened from a timer, a worker's result or any handler while another box is open would
// run its own event loop inside that box's loop: as long as the cause goes on the boxes pile up,
// each holding the stack of the one before. Here a message waits its turn instead, and a message
// that does not answer the user's own command is shown without a loop of its own.
#pragma once

#include <QMessageBox>
#include <QObject>
#include <QPointer>
#include <QString>

#include <deque>
#include <functional>

class TMessageBoxes : public QObject {
 public:
  // owner: the window a box belongs to at the moment it is shown (the dialog or full-screen
  // player in front, so the box comes up in front of it too).
  TMessageBoxes(QObject* parent, std::function<QWidget*()> owner);

  // Shows a message without waiting for the user: at once when no box is open, else after the
  // ones before it. dismissed runs once the user has closed it.
  void Show(QMessageBox::Icon icon, const QString& text, std::function<void()> dismissed = {});
  // The answer to the user's own command: returns once the user has closed the box. While
  // another box is open it takes its turn as Show does, and returns at once.
  void ShowAndWait(QMessageBox::Icon icon, const QString& text);
  // A box is open or a message waits.
  bool Busy() const { return open_ != nullptr || !waiting_.empty(); }

 private:
  struct Message {
    QMessageBox::Icon icon;
    QString text;
    std::function<void()> dismissed;
  };
  QMessageBox* Make(const Message& message);
  void ShowNext();

  std::function<QWidget*()> owner_;
  std::deque<Message> waiting_;
  QPointer<QMessageBox> open_;
};
