// Work a window's start-up owes but its first picture on the screen does not need: it runs once
// the window has been painted for the first time, from the event loop (a zero-time timer after
// that paint), so the user sees the window before it is done.
#pragma once

#include <functional>

class QWidget;

// Runs the work once, after the window's next paint; never when the window goes first.
void RunAfterFirstPaint(QWidget* window, std::function<void()> work);
