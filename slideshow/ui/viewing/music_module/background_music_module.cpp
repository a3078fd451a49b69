// The loadable music module: the media player behind TBackgroundMusicOutput. Only this file
// links Qt's multimedia library.
#include <QAudioDevice>
#include <QAudioOutput>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>

#include "slideshow/ui/viewing/background_music_output.h"

namespace {

class MediaPlayerOutput final : public TBackgroundMusicOutput {
 public:
  explicit MediaPlayerOutput(const QAudioDevice& device) : output_(device) {
    player_.setAudioOutput(&output_);
    QObject::connect(&player_, &QMediaPlayer::errorOccurred, &player_,
                     [this](QMediaPlayer::Error error, const QString&) {
                       // A file the back end cannot play leaves the show silent; the next file
                       // may still play.
                       if (error != QMediaPlayer::NoError) player_.stop();
                     });
  }
  ~MediaPlayerOutput() override {
    // The player lets go of its output before the output goes.
    player_.stop();
    player_.setAudioOutput(nullptr);
  }

  void Play(const QString& absolutePath) override {
    const QUrl source = QUrl::fromLocalFile(absolutePath);
    if (player_.source() != source) player_.setSource(source);
    player_.play();
  }

  void Stop() override {
    if (player_.playbackState() != QMediaPlayer::StoppedState) player_.stop();
  }

  void RestartWhenEnded() override {
    if (player_.playbackState() == QMediaPlayer::StoppedState &&
        player_.mediaStatus() == QMediaPlayer::EndOfMedia) {
      player_.setPosition(0);
      player_.play();
    }
  }

 private:
  // Declared first so that it is destroyed last.
  QAudioOutput output_;
  QMediaPlayer player_;
};

}  // namespace

extern "C" __attribute__((visibility("default"))) TBackgroundMusicOutput* tavrolin_make_background_music_output_v1() {
  // The FFmpeg back end of Qt 6.4 crashes in its audio thread when it plays without an output
  // device, so a player is never made without one.
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) return nullptr;
  return new MediaPlayerOutput(device);
}
