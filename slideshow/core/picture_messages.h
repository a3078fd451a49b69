// Messages that the picture holder shows to the user itself ("Could not open '...'").
//
// The holder never talks to widgets: it hands its messages to one process-wide sink. The
// windows install a sink that shows a message box; without one, messages go to standard error.
// Tests install a sink that records them.
#pragma once

#include <QString>

#include <functional>

namespace picture_messages {

using sink = std::function<void(const QString& message)>;

// Installs `new_sink` (an empty function restores the standard-error default) and returns the
// sink it replaces, so a caller can put it back.
sink set_sink(sink new_sink);

// Hands one message to the current sink.
void show(const QString& message);

// The two texts the holder shows.
QString could_not_open(const QString& file_name);
QString could_not_save(const QString& file_name);

}  // namespace picture_messages
