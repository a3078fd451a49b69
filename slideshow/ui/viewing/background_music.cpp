#include "slideshow/ui/viewing/background_music.h"

#include <QAudioDevice>
#include <QAudioOutput>
#include <QFileInfo>
#include <QMediaDevices>
#include <QMediaPlayer>
#include <QUrl>
#include <cstdlib>

TBackgroundMusic::TBackgroundMusic(QObject* parent) : QObject(parent) { setObjectName("MdpMedia"); }

void TBackgroundMusic::ChooseMediaBackend() {
  const char* chosen = std::getenv("QT_MEDIA_BACKEND");
  if (chosen == nullptr || *chosen == '\0') setenv("QT_MEDIA_BACKEND", "ffmpeg", 1);
}

bool TBackgroundMusic::MakePlayer() {
  if (player_) return true;
  if (unavailable_) return false;
  // The FFmpeg back end of Qt 6.4 crashes in its audio thread when it plays without an output
  // device, so a player is never made without one.
  const QAudioDevice device = QMediaDevices::defaultAudioOutput();
  if (device.isNull()) {
    unavailable_ = true;
    return false;
  }
  player_ = new QMediaPlayer(this);
  player_->setObjectName("MdpMedia");
  output_ = new QAudioOutput(device, this);
  player_->setAudioOutput(output_);
  connect(player_, &QMediaPlayer::errorOccurred, this, [this](QMediaPlayer::Error error, const QString&) {
    // A file the back end cannot play leaves the show silent; the next file may still play.
    if (error != QMediaPlayer::NoError && player_) player_->stop();
  });
  return true;
}

void TBackgroundMusic::Play(const QString& file) {
  if (file.isEmpty() || !QFileInfo(file).isFile()) return;
  if (!MakePlayer()) return;
  const QUrl source = QUrl::fromLocalFile(QFileInfo(file).absoluteFilePath());
  if (player_->source() != source) player_->setSource(source);
  player_->play();
}

void TBackgroundMusic::Stop() {
  if (player_ && player_->playbackState() != QMediaPlayer::StoppedState) player_->stop();
}

void TBackgroundMusic::RestartWhenEnded() {
  if (player_ && player_->playbackState() == QMediaPlayer::StoppedState &&
      player_->mediaStatus() == QMediaPlayer::EndOfMedia) {
    player_->setPosition(0);
    player_->play();
  }
}

