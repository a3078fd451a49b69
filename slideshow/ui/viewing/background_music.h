// Background music of the full-screen player (the "MdpMedia" player).
//
// Sound is optional: the program starts, shows and ends on a machine without a sound card, a
// sound server or media plugins. The media player lives in a loadable module
// (background_music_output.h), opened only when music is about to play; a missing module, one
// that fails to load (said once on standard error), no audio output or any failure of the media
// back end makes the show silent and nothing more.
//
// The module is looked for only in the program folder (the running program's when it is
// Tavrolin itself) and in the installed program folder, never in the working folder or a folder
// the environment names: a slideshow executable run from a downloads folder must not load a
// library planted beside it. Outside the program's own folder a module is loaded only when root
// alone could have put it there.
//
// Back end: Qt 6.4 on Debian ships two, and the program picks FFmpeg (ChooseMediaBackend) unless
// the user names one in QT_MEDIA_BACKEND. FFmpeg's comes whole with libqt6multimedia6 and decodes
// every common music format by itself; GStreamer's needs plugin packages, and without
// gstreamer1.0-plugins-base its player crashes while it is being made.
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>
#include <memory>

#include "slideshow/ui/viewing/background_music_output.h"

class TBackgroundMusic : public QObject {
 public:
  explicit TBackgroundMusic(QObject* parent = nullptr);
  ~TBackgroundMusic() override;

  // Sets QT_MEDIA_BACKEND to FFmpeg when the user has not chosen; call before the application
  // object exists.
  static void ChooseMediaBackend();

  // The folders the module is looked for in, in order: the running program's (unless it is a
  // slideshow executable), then the installed program folder (when it is another).
  static QStringList ModuleFolders();
  // The running program's folder when it is Tavrolin itself (nothing appended to it), else empty.
  static QString OwnFolder();
  // Whether the module file at path may be loaded from the program's own folder: root or the
  // user put it there and nobody else could have replaced it.
  static bool TrustedModule(const QString& path);
  // Whether the module in folder (ending with "/") may be loaded; own: OwnFolder().
  static bool TrustedModuleIn(const QString& folder, const QString& own);
  // Tests name the folders to look in instead; an empty list gives the program's own back.
  static void SetModuleFoldersForTesting(const QStringList& folders);

  // Plays the file from where it stands (from its start when it is another file than the last).
  // Does nothing when the file is missing, the module or an audio output is missing, or the back
  // end fails.
  void Play(const QString& file);
  void Stop();
  // Starts the music again from its start when it has ended by itself.
  void RestartWhenEnded();
  // The module's output, or null while no music has played (or none can).
  TBackgroundMusicOutput* Output() const { return output_.get(); }

 private:
  bool MakeOutput();

  std::unique_ptr<TBackgroundMusicOutput> output_;
  bool unavailable_ = false;  // no module, no audio output: stay silent for the run
};
