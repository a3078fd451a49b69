// Background music of the full-screen player (the "MdpMedia" player).
//
// Sound is optional: the program starts, shows and ends on a machine without a sound card, a
// sound server or media plugins. So the media player is made only when music is about to play,
// and only when the system names an audio output; any failure of the media back end makes the
// show silent and nothing more.
//
// Back end: Qt 6.4 on Debian ships two, and the program picks FFmpeg (ChooseMediaBackend) unless
// the user names one in QT_MEDIA_BACKEND. FFmpeg's comes whole with libqt6multimedia6 and decodes
// every common music format by itself; GStreamer's needs plugin packages, and without
// gstreamer1.0-plugins-base its player crashes while it is being made.
#pragma once

#include <QObject>
#include <QString>

class QAudioOutput;
class QMediaPlayer;

class TBackgroundMusic : public QObject {
 public:
  explicit TBackgroundMusic(QObject* parent = nullptr);

  // Sets QT_MEDIA_BACKEND to FFmpeg when the user has not chosen; call before the application
  // object exists.
  static void ChooseMediaBackend();

  // Plays the file from where it stands (from its start when it is another file than the last).
  // Does nothing when the file is missing, no audio output exists or the back end fails.
  void Play(const QString& file);
  void Stop();
  // Starts the music again from its start when it has ended by itself.
  void RestartWhenEnded();
  // The media player, or null while no music has played (or none can).
  QMediaPlayer* Player() const { return player_; }

 private:
  bool MakePlayer();

  QMediaPlayer* player_ = nullptr;
  QAudioOutput* output_ = nullptr;
  bool unavailable_ = false;  // no audio output, or the back end failed: stay silent for the run
};
