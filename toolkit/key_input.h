// Raw key input shared by the toolkit's key readers and prompts.
#pragma once

#include <string>

// Discards every key typed ahead: polls until the buffer is empty.
void FlushTypeAhead();
// A prompt appears: the keys held down now don't answer it by repeating (each must be pressed
// again), then the keys typed ahead are discarded.
void FlushForPrompt();
// Polls until a key arrives and returns its key text (one byte, or byte 0 and a scan code).
std::string PollForKey();
