// Messages that the picture holder shows to the user itself ("Could not open '...'").
//
// The holder never talks to widgets: it hands its messages to one process-wide sink. The
// windows install a sink that shows a message box; without one, messages go to standard error.
// Tests install a sink that records them.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <utility>

namespace picture_messages {

using sink = std::function<void(const QString& message)>;

// Installs `new_sink` (an empty function restores the standard-error default) and returns the
// sink it replaces, so a caller can put it back.
sink set_sink(sink new_sink);

// Hands one message to the current sink (or to the calling thread's capture, below).
void show(const QString& message);

// While one lives, the messages shown on the thread that made it are kept in it instead of
// going to the sink: a holder working off the user-interface thread hands its messages over with
// its result, and the user-interface thread shows them. Captures on one thread nest.
class capture {
 public:
  capture();
  ~capture();
  capture(const capture&) = delete;
  capture& operator=(const capture&) = delete;
  QStringList take() { return std::exchange(messages_, {}); }

 private:
  friend void show(const QString& message);
  QStringList messages_;
  capture* previous_;
};

// The two texts the holder shows.
QString could_not_open(const QString& file_name);
QString could_not_save(const QString& file_name);

}  // namespace picture_messages
