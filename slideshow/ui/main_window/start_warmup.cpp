#include "slideshow/ui/main_window/start_warmup.h"

#include <QDBusConnection>
#include <QGuiApplication>

#include <fontconfig/fontconfig.h>

SessionBusWarmup::SessionBusWarmup() {
  // The platforms without a screen (an unattended run's among them) have no accessibility
  // bridge: nobody would use the bus.
  const QString platform = QGuiApplication::platformName();
  if (platform == "offscreen" || platform == "minimal") return;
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
