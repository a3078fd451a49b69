// The music output that the loadable music module makes (music_module/). Tavrolin itself does
// not link the media libraries: they pull in some thirty shared libraries (network, sound
// server, decoders) that every start would load and only a show with music needs. The module is
// opened on the first music (TBackgroundMusic) and answers through this interface alone.
//
// The module and the program are built together; the symbol's name carries the interface's
// version, so that a module of another build with another interface is refused at load.
#pragma once

#include <QString>

class TBackgroundMusicOutput {
 public:
  virtual ~TBackgroundMusicOutput() = default;
  // Plays the file (an absolute path) from where it stands; from its start when it is another
  // file than the last.
  virtual void Play(const QString& absolutePath) = 0;
  virtual void Stop() = 0;
  // Starts the music again from its start when it has ended by itself.
  virtual void RestartWhenEnded() = 0;
};

// The module's one entry: a new output, or null when the system names no audio output.
// Called on the user-interface thread once the application object exists.
using MakeBackgroundMusicOutput = TBackgroundMusicOutput* (*)();
inline constexpr char kMakeBackgroundMusicOutputSymbol[] = "tavrolin_make_background_music_output_v1";
// The module's file name, in the program folder.
inline constexpr char kBackgroundMusicModuleName[] = "tavrolin_music.so";
