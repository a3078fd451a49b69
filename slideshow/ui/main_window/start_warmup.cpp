#include "slideshow/ui/main_window/start_warmup.h"

#include <QDBusConnection>

#include <fontconfig/fontconfig.h>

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

// The toolkit reads the configuration through fontconfig's own default (FcInit), which keeps what
// was read first for the whole run: read here, its own call finds it read.
FontConfigurationWarmup::FontConfigurationWarmup() : thread_([] { FcInit(); }) {}

FontConfigurationWarmup::~FontConfigurationWarmup() { Wait(); }

void FontConfigurationWarmup::Wait() {
  if (thread_.joinable()) thread_.join();
}
