// The activity log AUXFILES\ACTIVITY.LOG: the one writer of the exercise program's records.
#pragma once

#include <string>

// "Abrir", "Tutorial", "Cerrar" (any case) write the opening frame, the column header and the
// closing frame; any other text is one record (a final ";" continues the line, a final ","
// continues it after the comma zone). Moves the log aside when it passes 1000 lines.
void ActivityLog(const std::string& LogEntry);
