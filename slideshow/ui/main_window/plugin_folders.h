// Where Qt may look for plugins. Qt looks in the folder of the running program as well as in the
// system's plugin folders, and reads a qt.conf found there that may point it anywhere. A slideshow
// executable lies wherever its user put it (a downloads folder), so a plugin or a qt.conf planted
// beside it would run inside it. Neither a show nor Tavrolin looks there: the program carries its
// own qt.conf, which names the system's folders, and its own folder is taken out of the plugin
// folders before the application object loads its first plugin. Folders the user names in
// QT_PLUGIN_PATH stay, as the user's own choice.
#pragma once

namespace tavrolin {

// Call before the application object is made.
void KeepPluginsOutOfTheProgramFolder();

}  // namespace tavrolin
