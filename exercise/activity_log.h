// The activity log AUXFILES\ACTIVITY.LOG: the one writer of the exercise program's records.
#pragma once

#include <string>

// "Abrir", "Tutorial", "Cerrar" (any case) write the opening frame, the column header and the
// closing frame; any other text is one record (a final ";" continues the line, a final ","
// continues it after the comma zone). Moves the log aside when it passes 1000 lines.
//
// A run's lines gather in its record work file, whole lines only (a continued line waits in
// memory until its end), and reach the log in one locked write with the closing frame, so the
// records of two runs on one folder never mix and a record stays in one file: when the log would
// pass 1000 lines with it, the log is moved aside first. Lines the work file cannot take (a full
// disk) are kept in memory with the rest of the record. A failed write leaves the log as it was
// and is reported once until the log takes a record again. When another run holds the log's
// turn past a few seconds, the student is told that the log is busy and the record waits for a
// later hand-over.
void ActivityLog(const std::string& LogEntry);

// Appends to the log what runs that ended abruptly left in their record work files (each whole,
// before anything of this run, and never twice: a run that ended in the middle of handing its
// record to the log leaves it under a name from which the next holder of the log's turn learns
// whether the log took it), after finishing a move onto a dated log that a run left half done.
// Called once at the start of the program; while the log is busy, the student is told and the
// records wait.
void AdoptInterruptedRecords();

// Hands this run's gathered lines that are not in the log yet to it (normally none: a record
// goes to the log with its closing frame). When the log cannot take them (or is busy) they wait
// whole in the work file for a later start, or, when the file cannot take them either, are
// dropped: a record cut short in its middle is never logged. Called before the program ends.
void HandOverActivityRecord();

// Writes `RecordText` exactly as given, followed by a line end: no command words, and a final
// "," or ";" is kept and does not continue the line. Use it for every record that carries text
// the student typed (the accepted-answer line "  OK = " + answer and the given-answer line
// "   *   " + answer), so an answer ending in "," or ";" is logged whole and the next record
// starts on a line of its own.
void ActivityLogText(const std::string& RecordText);

// Whether `name` is "MM-DD-YY.LOG", the name of a log moved aside.
bool IsDatedLogName(const std::string& name);
