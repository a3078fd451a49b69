// The notice that the activity log is busy: another run has held its turn for longer than a
// hand-over takes (stopped, or stalled on a slow disk), so this run's record waits in its work
// file for a later hand-over instead of the student waiting without a word.
#pragma once

// A framed message and a press-any-key prompt; leaves the screen blank in grey on black.
void TellActivityLogBusy();
