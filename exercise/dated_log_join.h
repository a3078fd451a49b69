// The move of the activity log onto a dated log that already exists: the log is set aside under
// a name that holds the dated log's length at that moment (AUXFILES\MM-DD-YY@LENGTH.LOG) and then
// appended to the dated log in place, piece by piece, so the memory it takes does not depend on
// the size of either file. The length tells a later run exactly how much of the log went in when
// a run ended in the middle, so no line is lost or joined twice.
#pragma once

#include <cstdint>
#include <string>

// "AUXFILES\MM-DD-YY@LENGTH.LOG" for the dated log "MM-DD-YY.LOG" of `length` bytes.
std::string JoinAsideName(const std::string& dated, std::uintmax_t length);

// Whether `file_name` (a bare name in AUXFILES) is a log set aside for a join: the dated log it
// goes to and that log's length when it was set aside. A name without the length
// ("MM-DD-YY.LOG", left by an earlier version, which replaced the dated log whole) gives
// `has_length` false.
bool ParseJoinAsideName(const std::string& file_name, std::string& dated, std::uintmax_t& length,
                        bool& has_length);

// Finishes the join of the set-aside log `aside` onto `dated`: appends what of it the dated log
// does not hold yet (after a line end when the dated log stops inside a line), flushes it to the
// disk and removes the aside. `length` is the dated log's length when the log was set aside;
// without it (`has_length` false) the dated log either ends with the whole aside or holds none of
// it. A missing dated log gets the aside by a rename. A missing aside is nothing to do. On a
// failure the dated log is cut back to the length it had before this call, the aside stays, and
// the runtime error is returned (61 for a write the disk did not take, 53 for a file that is
// not a regular one); otherwise 0.
int FinishJoin(const std::string& aside, const std::string& dated, std::uintmax_t length,
               bool has_length);
