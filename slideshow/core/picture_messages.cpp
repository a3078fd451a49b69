/*
 * Routes each message to the innermost capture alive on the calling thread, else to the
 * process-wide sink set by set_sink, else to one line on standard error, checking in that order on
 * every call.
 */
#include "slideshow/core/picture_messages.h"

#include <cstdio>
#include <utility>

namespace picture_messages {
namespace {

sink& current() {
  static sink installed;
  return installed;
}

thread_local capture* active_capture = nullptr;

}  // namespace

// Each capture links to the one it hides, so destroying captures in reverse order of creation
// brings the outer one back.
capture::capture() : previous_(active_capture) { active_capture = this; }
capture::~capture() { active_capture = previous_; }

sink set_sink(sink new_sink) {
  return std::exchange(current(), std::move(new_sink));
}

void show(const QString& message) {
  if (active_capture != nullptr) {
    active_capture->messages_ << message;
    return;
  }
  if (current()) {
    current()(message);
    return;
  }
  std::fprintf(stderr, "%s\n", message.toLocal8Bit().constData());
}

QString could_not_open(const QString& file_name) {
  return QStringLiteral("Could not open '") + file_name + QStringLiteral("'");
}

QString could_not_save(const QString& file_name) {
  return QStringLiteral("Could not save '") + file_name + QStringLiteral("'");
}

}  // namespace picture_messages
