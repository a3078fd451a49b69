// A stand-in for the main window behind the full-screen player, for tests of the player alone: a
// list of pictures of which one picture window shows the selected one, the list's keys as the
// main window's list takes them, and a record of what the player asked of the run.
#pragma once

#include <QImage>
#include <QString>
#include <QThreadPool>
#include <QWidget>

#include <functional>
#include <memory>
#include <vector>

#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"
#include "slideshow/ui/viewing/viewing_host.h"

class TPlayerHostFake : public TPlayerRun,
                        public TPlayerTexts,
                        public TPlayerList,
                        public TPlayerMusic,
                        public TPlayerSaving {
 public:
  struct Item {
    QString name;
    QImage picture;
  };

  // A list of pictures named p0.png, p1.png, ... of the widths given, 10 pixels high.
  explicit TPlayerHostFake(const std::vector<int>& widths) {
    for (std::size_t i = 0; i < widths.size(); ++i) {
      QImage picture(widths[i], 10, QImage::Format_RGB32);
      picture.fill(Qt::gray);
      items.push_back({QString("p%1.png").arg(i), picture});
    }
  }

  TPlayerHosts Hosts() { return {this, this, this, this, this}; }

  // Selects row (-1: none) and shows its picture in the picture window, as the list does.
  void Select(int row) {
    selected = row;
    if (row < 0) return;
    shown->ImgMain->SetPicture(items[std::size_t(row)].picture);
    shown->PictureName = items[std::size_t(row)].name;
  }

  // The run.
  QWidget* Window() const override { return window.get(); }
  bool AllowMultiple() const override { return allow_multiple; }
  void SetAllowMultiple(bool on) override { allow_multiple = on; }
  bool PlayingAppended() const override { return playing_appended; }
  void CloseWindow() override { window_closed = true; }
  void SwitchToEditor() override { switched_to_editor = true; }
  void Print() override { ++prints; }

  // The texts: the built-in captions, a shortcut as a tab and its key.
  QString Translate(const QString&, const QString& builtIn) const override { return builtIn; }
  QString ShortcutText(const TShortcutKey& shortcut) const override { return "\t" + shortcut.key; }
  QString PositionText() const override {
    return QString(" (%1/%2)").arg(selected + 1).arg(items.size());
  }

  // The list: moving wraps at both ends; with nothing selected it starts at the first picture.
  TFrmPicChild* ActivePicture() const override { return selected >= 0 ? shown.get() : nullptr; }
  int PictureCount() const override { return int(items.size()); }
  int FirstSelected() const override { return selected; }
  void NextPicture() override { Step(selected < 0 ? 0 : (selected + 1) % PictureCount()); }
  void PreviousPicture() override {
    Step(selected < 0 ? 0 : (selected + PictureCount() - 1) % PictureCount());
  }
  bool ListKey(int key, Qt::KeyboardModifiers shift) override {
    const player_rules::KeyOutcome outcome = player_rules::list_key(key, shift, shift.testFlag(Qt::KeypadModifier));
    switch (outcome.action) {
      case player_rules::ListAction::next:
        NextPicture();
        break;
      case player_rules::ListAction::previous:
        PreviousPicture();
        break;
      case player_rules::ListAction::first:
        Step(0);
        break;
      case player_rules::ListAction::last:
        Step(PictureCount() - 1);
        break;
      default:
        break;
    }
    return outcome.handled;
  }

  // No music.
  QString MusicFile() const override { return QString(); }
  bool LoopMusic() const override { return false; }
  TBackgroundMusic* Music() const override { return nullptr; }

  // Saving: no dialog; the messages are kept.
  QFileDialog* SaveDialog() const override { return nullptr; }
  QString ProgramFolder() const override { return QString(); }
  QThreadPool& Pool() const override { return *pool; }
  void ReportMessage(const QString& text, std::function<void()> dismissed) override {
    messages.push_back(text);
    if (dismissed) dismissed();
  }

  std::vector<Item> items;
  int selected = -1;
  // Each row the list moved to, in order.
  std::vector<int> visited;
  bool allow_multiple = false;
  bool playing_appended = false;
  bool window_closed = false;
  bool switched_to_editor = false;
  int prints = 0;
  std::vector<QString> messages;
  // The main window the player covers and the picture window that shows the selected picture.
  std::unique_ptr<QWidget> window = std::make_unique<QWidget>();
  std::unique_ptr<TFrmPicChild> shown = std::make_unique<TFrmPicChild>(nullptr);
  std::unique_ptr<QThreadPool> pool = std::make_unique<QThreadPool>();

 private:
  void Step(int row) {
    Select(row);
    visited.push_back(row);
  }
};
