#include "logview/log_viewer.h"

#include <string>

#include "console/runtime.h"
#include "toolkit/toolkit.h"

void LogViewerMain() {
  // Accented letters are typed here with dead keys (caret, acute accent) joined to the next key.
  SetDeadKeyStep(true);
  // Relative to the working folder, which the runtime has made the executable's folder; the
  // pager creates the log empty when it is missing.
  std::string log_name = "ACTIVITY.LOG";
  LEER(log_name);
  con::program_end();
}
