// tulkolog: shows the activity log beside the executable in the pager, then ends.
#pragma once

void LogViewerMain();
