#include "slideshow/ui/shared/message_boxes.h"

#include <QApplication>
#include <QTimer>

#include <utility>

namespace {

// How soon a message looks again whether a box that is not its own (a dialog's question) has
// been answered.
constexpr int kRetryMs = 100;

}  // namespace

TMessageBoxes::TMessageBoxes(QObject* parent, std::function<QWidget*()> owner)
    : QObject(parent), owner_(std::move(owner)) {}

QMessageBox* TMessageBoxes::Make(const Message& message) {
  auto* box = new QMessageBox(message.icon, "Tavrolin", message.text, QMessageBox::Ok, owner_ ? owner_() : nullptr);
  box->setAttribute(Qt::WA_DeleteOnClose);
  box->setWindowModality(Qt::ApplicationModal);
  return box;
}

void TMessageBoxes::Show(QMessageBox::Icon icon, const QString& text, std::function<void()> dismissed) {
  waiting_.push_back({icon, text, std::move(dismissed)});
  ShowNext();
}

void TMessageBoxes::ShowAndWait(QMessageBox::Icon icon, const QString& text) {
  if (Busy()) {
    Show(icon, text);
    return;
  }
  QMessageBox* box = Make({icon, text, {}});
  open_ = box;
  box->exec();
  open_ = nullptr;
  ShowNext();
}

void TMessageBoxes::ShowNext() {
  if (open_ || waiting_.empty()) return;
  // Another part's question (a dialog asking whether to replace a file) is answered first.
  if (qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
    QTimer::singleShot(kRetryMs, this, [this] { ShowNext(); });
    return;
  }
  Message message = std::move(waiting_.front());
  waiting_.pop_front();
  QMessageBox* box = Make(message);
  open_ = box;
  connect(box, &QDialog::finished, this, [this, box, dismissed = std::move(message.dismissed)] {
    if (open_ == box) open_ = nullptr;
    if (dismissed) dismissed();
    // The next one comes when this box's own handling is over.
    QTimer::singleShot(0, this, [this] { ShowNext(); });
  });
  box->show();
}
