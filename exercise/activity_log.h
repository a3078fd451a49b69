// The activity log AUXFILES\ACTIVITY.LOG: the one writer of the exercise program's records.
#pragma once

#include <string>

// "Abrir", "Tutorial", "Cerrar" (any case) write the opening frame, the column header and the
// closing frame; any other text is one record (a final ";" continues the line, a final ","
// continues it after the comma zone). Moves the log aside when it passes 1000 lines.
void ActivityLog(const std::string& LogEntry);

// Writes `RecordText` exactly as given, followed by a line end: no command words, and a final
// "," or ";" is kept and does not continue the line. Use it for every record that carries text
// the student typed (the accepted-answer line "  OK = " + answer and the given-answer line
// "   *   " + answer), so an answer ending in "," or ";" is logged whole and the next record
// starts on a line of its own. The rotation check runs as after ActivityLog.
void ActivityLogText(const std::string& RecordText);
