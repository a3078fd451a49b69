/*
 * Hands the log viewer to the console runtime's program runner.
 */
#include "console/app.h"
#include "logview/log_viewer.h"

int main(int argc, char** argv) { return con::run_program(argc, argv, LogViewerMain); }
