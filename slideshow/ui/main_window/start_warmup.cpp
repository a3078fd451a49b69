#include "slideshow/ui/main_window/start_warmup.h"

#include <QDBusConnection>

#include <cstdlib>
#include <cstring>

SessionBusWarmup::SessionBusWarmup(bool wanted) {
  // The platforms without a screen have no accessibility bridge: nobody would use the bus.
  const char* platform = std::getenv("QT_QPA_PLATFORM");
  if (!wanted || (platform != nullptr && (std::strncmp(platform, "offscreen", 9) == 0 ||
                                          std::strncmp(platform, "minimal", 7) == 0)))
    return;
  thread_ = std::thread([] { QDBusConnection::sessionBus(); });
}

SessionBusWarmup::~SessionBusWarmup() {
  if (thread_.joinable()) thread_.join();
}
