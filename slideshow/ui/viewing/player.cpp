// The full-screen player.
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QScreen>
#include <QThreadPool>
#include <QTimer>
#include <QToolButton>
#include <QUrl>
#include <QWheelEvent>

#include "slideshow/core/file_extension.h"
#include "slideshow/ui/shared/dialog_filters.h"
#include "slideshow/ui/shared/dialog_lend.h"
#include "slideshow/ui/shared/main_font.h"
#include "slideshow/ui/viewing/background_music.h"
#include "slideshow/ui/viewing/frm_fullscreen.h"
#include "slideshow/ui/viewing/frm_pic_child.h"
#include "slideshow/ui/viewing/player_rules.h"
#include "slideshow/ui/viewing/viewing_host.h"

// Builds the player as a frameless modal dialog that holds a stretching picture label, the show's
// timer, a popup menu and a set of keyboard actions; hosts_ supplies the list, run, music, saving
// and text services that every handler below goes through.
TFrmFullscreen::TFrmFullscreen(QWidget* owner, const TPlayerHosts& hosts)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint), hosts_(hosts) {
  setObjectName("FrmFullscreen");
  setModal(true);
  ImgMain = new QLabel(this);
  ImgMain->setObjectName("ImgMain");
  ImgMain->setScaledContents(true);
  TimNext = new QTimer(this);
  TimNext->setObjectName("TimNext");
  // Until SetDisplayTime changes it, each picture stays six seconds; an interval of zero or less
  // keeps StartTimer from running the show at all.
  TimNext->setInterval(6000);
  connect(TimNext, &QTimer::timeout, this, [this] { TimNextTimer(); });

  PopMain = new QMenu(this);
  PopMain->setObjectName("PopMain");
  // The captions given here are placeholders: FormShow sets each item's text again from the
  // translations, with its shortcut added.
  auto item = [this](QAction*& action, const char* name, const QString& caption) {
    action = PopMain->addAction(caption);
    action->setObjectName(name);
  };
  // Left empty here, because ShowCurrentPicture writes the picture's name and its place in the
  // list into this item.
  item(MenFileName, "MenFileName", QString());
  PopMain->addSeparator();
  item(MenSlideshow, "MenSlideshow", "Slideshow");
  MenSlideshow->setCheckable(true);
  item(MenNext, "MenNext", "Next picture");
  item(MenLast, "MenLast", "Last picture");
  PopMain->addSeparator();
  item(MenSaveAs, "MenSaveAs", "Save as...");
  item(MenPrint, "MenPrint", "Print");
  item(MenTavrolin, "MenTavrolin", "Tavrolin");
  // Stays hidden unless SetOptions finds ProductItem set.
  MenTavrolin->setVisible(false);
  PopMain->addSeparator();
  item(MenClose, "MenClose", "Close");
  connect(MenSlideshow, &QAction::triggered, this, [this] { MenSlideshowClick(); });
  connect(MenNext, &QAction::triggered, this, [this] { MenNextClick(); });
  connect(MenLast, &QAction::triggered, this, [this] { MenLastClick(); });
  connect(MenSaveAs, &QAction::triggered, this, [this] { MenSaveAsClick(); });
  connect(MenPrint, &QAction::triggered, this, [this] { MenPrintClick(); });
  connect(MenTavrolin, &QAction::triggered, this, [this] { MenTavrolinClick(); });
  connect(MenClose, &QAction::triggered, this, [this] { MenCloseClick(); });

  // The keys of the actions are taken before the key handler sees them.
  auto action = [this](QAction*& act, const char* name, const QKeySequence& key,
                       void (TFrmFullscreen::*handler)()) {
    // Each action belongs to the dialog and never shows, so it only carries a key; it calls the
    // same handler as the matching menu item through the member pointer.
    act = new QAction(this);
    act->setObjectName(name);
    act->setShortcut(key);
    act->setShortcutContext(Qt::WindowShortcut);
    addAction(act);
    connect(act, &QAction::triggered, this, [this, handler] { (this->*handler)(); });
  };
  action(ActSlideshow, "ActSlideshow", QKeySequence(Qt::Key_F2), &TFrmFullscreen::MenSlideshowClick);
  action(ActNext, "ActNext", QKeySequence(Qt::Key_F11), &TFrmFullscreen::MenNextClick);
  action(ActLast, "ActLast", QKeySequence(Qt::Key_F12), &TFrmFullscreen::MenLastClick);
  action(ActSave, "ActSave", QKeySequence(Qt::CTRL | Qt::Key_S), &TFrmFullscreen::MenSaveAsClick);
  action(ActPrint, "ActPrint", QKeySequence(Qt::CTRL | Qt::Key_P), &TFrmFullscreen::MenPrintClick);
  action(ActClose, "ActClose", QKeySequence(Qt::Key_Escape), &TFrmFullscreen::MenCloseClick);
}

TFrmFullscreen::~TFrmFullscreen() = default;

// Falls back to 800 by 600 while the dialog has no screen yet, so FitImageToScreen always has a
// size to fit to.
QSize TFrmFullscreen::ScreenSize() const {
  const QScreen* shown_on = screen();
  return shown_on ? shown_on->geometry().size() : QSize(800, 600);
}

// The player covers the main window's screen, or the primary screen when the main window has none.
QScreen* TFrmFullscreen::ShowScreen() const {
  QWidget* main = hosts_.run->Window();
  return main && main->screen() ? main->screen() : QGuiApplication::primaryScreen();
}

// open_ is set before exec so that any Close during the run, including one from FormShow, runs
// FormClose exactly once; exec blocks until QDialog::done.
void TFrmFullscreen::Run() {
  open_ = true;
  // Without a window manager the full-screen state alone leaves the window at its own size:
  // the player covers the screen itself.
  if (QScreen* shown_on = ShowScreen()) setGeometry(shown_on->geometry());
  setWindowState(windowState() | Qt::WindowFullScreen);
  exec();
}

void TFrmFullscreen::SetOptions(const TPlayerOptions& options) {
  options_ = options;
  MenTavrolin->setVisible(options_.ProductItem);
}

// Each call restarts the full interval, so a paused show never resumes with only part of a
// picture's time left.
void TFrmFullscreen::StartTimer() {
  if (TimNext->interval() > 0)
    TimNext->start();
  else
    TimNext->stop();
}

// A zero or negative time stops the timer but keeps that interval, so later StartTimer calls also
// stop rather than start it.
void TFrmFullscreen::SetDisplayTime(int milliseconds) {
  TimNext->setInterval(milliseconds);
  if (milliseconds <= 0) TimNext->stop();
}

int TFrmFullscreen::DisplayTime() const { return TimNext->interval(); }

void TFrmFullscreen::StopTimer() { TimNext->stop(); }

bool TFrmFullscreen::TimerRunning() const { return TimNext->isActive(); }

// reject, closeEvent, the Close item, the Escape action and the timer all end up here; open_ keeps
// FormClose to one call per Run, and done only runs while the dialog is visible.
void TFrmFullscreen::Close() {
  if (in_show_) {
    // Closing while the window is being shown would leave the modal loop waiting: close once
    // it runs.
    QTimer::singleShot(0, this, [this] { Close(); });
    return;
  }
  if (open_) {
    open_ = false;
    FormClose();
  }
  if (isVisible()) QDialog::done(0);
}

void TFrmFullscreen::reject() { Close(); }

void TFrmFullscreen::closeEvent(QCloseEvent* event) {
  Close();
  event->accept();
}

// in_show_ marks the time FormShow runs, so that Close, for example one reached through
// ShowCurrentPicture finding no active window, defers itself instead of ending the dialog
// mid-show.
void TFrmFullscreen::showEvent(QShowEvent* event) {
  QDialog::showEvent(event);
  in_show_ = true;
  FormShow();
  in_show_ = false;
}

void TFrmFullscreen::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  // window_color_ holds 0x00BBGGRR with red in the low byte: 0x000080FF paints red 255, green 128,
  // blue 0.
  painter.fillRect(rect(), QColor(int(window_color_ & 0xFF), int((window_color_ >> 8) & 0xFF),
                                  int((window_color_ >> 16) & 0xFF)));
}

// The label covers most of the window, so it needs the same cursor or the pointer would show over
// the picture.
void TFrmFullscreen::ApplyPointer(bool hidden) {
  const QCursor cursor(hidden ? Qt::BlankCursor : Qt::ArrowCursor);
  setCursor(cursor);
  ImgMain->setCursor(cursor);
}

// reported_ is emptied in FormShow, so each text is reported at most once per show.
bool TFrmFullscreen::FirstReportOfShow(const QString& text) {
  if (reported_.contains(text)) return false;
  reported_.insert(text);
  return true;
}

void TFrmFullscreen::FormShow() {
  OpenEditorOnClose = false;
  reported_.clear();
  setFont(TakeMainFont(font(), hosts_.run->Window()->font()));
  // The list's multiple selection is off during the show and restored in FormClose from this saved
  // value.
  SavedAllowMultiple = hosts_.run->AllowMultiple();
  hosts_.run->SetAllowMultiple(false);
  ApplyPointer(options_.HidePointer);
  // While the timer runs, the Next and Last items are disabled and the Slideshow item is checked,
  // as MenSlideshowClick also keeps them.
  MenSlideshow->setChecked(TimNext->isActive());
  MenNext->setEnabled(!TimNext->isActive());
  MenLast->setEnabled(!TimNext->isActive());
  MenSlideshow->setText(hosts_.texts->Translate("FrmMain.MenSlideshow", "Slideshow"));
  MenNext->setText(hosts_.texts->Translate("FrmMain.MenNext", "Next picture"));
  MenLast->setText(hosts_.texts->Translate("FrmMain.MenLast", "Last picture"));
  MenSaveAs->setText(hosts_.texts->Translate("FrmMain.MenSaveAs", "Save as..."));
  MenPrint->setText(hosts_.texts->Translate("FrmMain.MenPrint", "Print"));
  MenClose->setText(hosts_.texts->Translate("FrmMain.MenClose", "Close"));
  // The translated text is set first and then the shortcut is appended to it; because every show
  // begins from the translation, suffixes do not pile up over repeated shows.
  MenClose->setText(MenClose->text() + hosts_.texts->ShortcutText({TShortcutKey::Plain, "Esc"}));
  MenSlideshow->setText(MenSlideshow->text() + hosts_.texts->ShortcutText({TShortcutKey::FunctionKey, "2"}));
  MenNext->setText(MenNext->text() + hosts_.texts->ShortcutText({TShortcutKey::FunctionKey, "11"}));
  MenLast->setText(MenLast->text() + hosts_.texts->ShortcutText({TShortcutKey::FunctionKey, "12"}));
  MenPrint->setText(MenPrint->text() + hosts_.texts->ShortcutText({TShortcutKey::Ctrl, "P"}));
  MenSaveAs->setText(MenSaveAs->text() + hosts_.texts->ShortcutText({TShortcutKey::Ctrl, "S"}));
  // ShowCurrentPicture must come first: FitImageToScreen sizes the label from the Picture it sets.
  ShowCurrentPicture();
  FitImageToScreen();
  // Background music; a missing device or an unreadable file leaves the show silent.
  const QString music = hosts_.music->MusicFile();
  if (TBackgroundMusic* player = hosts_.music->Music()) player->Play(music);
}

void TFrmFullscreen::FormClose() {
  TimNext->stop();
  hosts_.run->SetAllowMultiple(SavedAllowMultiple);
  if (TBackgroundMusic* player = hosts_.music->Music()) player->Stop();
  // A picture read reduced for the screen is read whole again for the window, unless the run
  // ends here.
  TFrmPicChild* window = hosts_.list->ActivePicture();
  // A reduced picture is read whole again on the saving pool when the program stays open after the
  // show, or when it switches to the editor.
  if (window && window->Reduced() && (!hosts_.run->PlayingAppended() || OpenEditorOnClose))
    window->LoadPicture(window->WholePictureRequest(), hosts_.saving->Pool());
  // When the run only plays an appended show, ending the player either switches to the editor or
  // closes the program's window.
  if (hosts_.run->PlayingAppended()) {
    if (OpenEditorOnClose) {
      SwitchToEditor();
    } else {
      hosts_.run->CloseWindow();
    }
  }
}

void TFrmFullscreen::ShowCurrentPicture() {
  TFrmPicChild* window = hosts_.list->ActivePicture();
  // With no active picture window there is nothing to show, so the player closes.
  if (window == nullptr) {
    Close();
    return;
  }
  Picture = window->ImgMain->Picture();
  ImgMain->setPixmap(Picture.isNull() ? QPixmap() : QPixmap::fromImage(Picture));
  MenFileName->setText(window->PictureName + hosts_.texts->PositionText());
  // The new picture may have its own background colour: the whole window is painted again,
  // not only the parts the picture leaves or covers.
  update();
}

void TFrmFullscreen::FitImageToScreen() {
  const QSize screen = ScreenSize();
  // The label scales its contents, so placing it is what fits the picture; with no picture the
  // size is zero.
  const player_rules::Placement place =
      player_rules::fit_to_screen(Picture.width(), Picture.height(), screen.width(), screen.height());
  ImgMain->setGeometry(place.left, place.top, place.width, place.height);
}

void TFrmFullscreen::TimNextTimer() {
  // Count and selection are taken before stepping so show_ran_past_end can tell that the step
  // wrapped past the last picture; without LoopShow the player then closes. With no selection (-1)
  // the show never ends here.
  const int count = hosts_.list->PictureCount();
  const int before = hosts_.list->FirstSelected();
  MenNextClick();
  if (before >= 0 && player_rules::show_ran_past_end(before, count) && !options_.LoopShow) {
    Close();
    return;
  }
  // With music looping, each tick checks whether the track has ended, so a finished track starts
  // again within one display time.
  if (TBackgroundMusic* player = hosts_.music->Music(); player && hosts_.music->LoopMusic())
    player->RestartWhenEnded();
}

void TFrmFullscreen::FormButtonDown(Qt::MouseButton button) {
  // Any press brings back a hidden pointer; what the button does depends on the popup option,
  // whether the show plays by itself and PopupShown.
  if (options_.HidePointer) ApplyPointer(false);
  switch (player_rules::button_action(button, options_.PopupEnabled, options_.PlayAutomatically, PopupShown)) {
    case player_rules::ButtonAction::close:
      Close();
      break;
    case player_rules::ButtonAction::next:
      MenNextClick();
      break;
    case player_rules::ButtonAction::previous:
      MenLastClick();
      break;
    case player_rules::ButtonAction::none:
      break;
  }
}

void TFrmFullscreen::FormWheel(int delta) {
  // A wheel turned towards the user (negative delta) goes back; zero or positive goes forward.
  if (delta < 0)
    MenLastClick();
  else
    MenNextClick();
}

void TFrmFullscreen::FormKeyDown(int key, Qt::KeyboardModifiers shift) {
  // A key the list does not take ends the show; one it takes has changed the current picture,
  // which is then shown.
  if (!hosts_.list->ListKey(key, shift)) {
    Close();
    return;
  }
  ShowCurrentPicture();
  FitImageToScreen();
}

void TFrmFullscreen::keyPressEvent(QKeyEvent* event) {
  switch (event->key()) {
    // A modifier pressed on its own is not a key of its own: it only changes the next one.
    case Qt::Key_Shift:
    case Qt::Key_Control:
    case Qt::Key_Alt:
    case Qt::Key_AltGr:
    case Qt::Key_Meta:
    case Qt::Key_CapsLock:
    case Qt::Key_NumLock:
      return;
    default:
      FormKeyDown(event->key(), event->modifiers());
  }
}

void TFrmFullscreen::mousePressEvent(QMouseEvent* event) { FormButtonDown(event->button()); }

void TFrmFullscreen::wheelEvent(QWheelEvent* event) { FormWheel(event->angleDelta().y()); }

void TFrmFullscreen::contextMenuEvent(QContextMenuEvent* event) {
  // With the popup disabled the right button brings up no menu at all.
  if (!options_.PopupEnabled) return;
  PopMainPopup();
  PopMain->exec(event->globalPos());
}

void TFrmFullscreen::PopMainPopup() { PopupShown = true; }

void TFrmFullscreen::MenSlideshowClick() {
  // The timer's own state decides the toggle; PlayAutomatically follows it so button_action sees
  // the current mode.
  const bool on = !TimNext->isActive();
  MenSlideshow->setChecked(on);
  MenNext->setEnabled(!on);
  MenLast->setEnabled(!on);
  if (on)
    StartTimer();
  else
    TimNext->stop();
  options_.PlayAutomatically = TimNext->isActive();
}

void TFrmFullscreen::MenNextClick() {
  hosts_.list->NextPicture();
  ShowCurrentPicture();
  FitImageToScreen();
}

void TFrmFullscreen::MenLastClick() {
  hosts_.list->PreviousPicture();
  ShowCurrentPicture();
  FitImageToScreen();
}

void TFrmFullscreen::MenCloseClick() { Close(); }

void TFrmFullscreen::MenSaveAsClick() {
  TFrmPicChild* window = hosts_.list->ActivePicture();
  // saving_ refuses a second save while one is still being written.
  if (window == nullptr || saving_) return;
  bool running = TimNext->isActive();
  TimNext->stop();
  const QString ext = file_extension::Of(window->PictureFile);
  QFileDialog* dialog = hosts_.saving->SaveDialog();
  if (!ext.isEmpty() && dialog) {
    // The main window's dialog comes up in front of the player, its question whether to replace
    // a file with it.
    const TDialogLend lent(dialog, this);
    // For a picture ending in ".jpg" the filter is "(*.jpg)|*.jpg" and the default suffix "jpg"; a
    // file without an extension is not offered for saving.
    const tavrolin::TFilterForOneUse use(dialog, "(*" + ext + ")|*" + ext, ext.mid(1));
    if (dialog->exec() == QDialog::Accepted && !dialog->selectedFiles().isEmpty()) {
      // Written on a worker thread; the show stays paused until the save has ended.
      player_save::Request request{window->PictureFile, dialog->selectedFiles().constFirst(),
                                   Picture, hosts_.saving->ProgramFolder(), std::nullopt};
      // Saved whole, never at the screen's size.
      if (window->Reduced()) request.whole = window->WholePictureRequest();
      saving_ = true;
      QPointer<TFrmFullscreen> self(this);
      QThreadPool& pool = hosts_.saving->Pool();
      pool.start(
          [self, request, running] {
            const player_save::Result result = player_save::Save(request);
            QMetaObject::invokeMethod(
                qApp, [self, result, running] { if (self) self->SaveEnded(result, running); },
                Qt::QueuedConnection);
          },
          1);
      // From here SaveEnded decides whether the show resumes, so the timer is not restarted below.
      running = false;  // the show goes on when the save has ended
    }
  }
  if (running) StartTimer();
}

// Only the last message carries go_on, so the show resumes after the user has dealt with all of
// them; the QPointer lets a callback that fires after the player is gone do nothing.
void TFrmFullscreen::SaveEnded(const player_save::Result& result, bool resume) {
  saving_ = false;
  // The show goes on once the user has closed the last of the save's messages.
  QPointer<TFrmFullscreen> self(this);
  const auto go_on = [self, resume] {
    if (self && resume && self->open_) self->StartTimer();
  };
  if (result.messages.isEmpty()) {
    go_on();
    return;
  }
  for (qsizetype i = 0; i < result.messages.size(); ++i) {
    const bool last = i + 1 == result.messages.size();
    hosts_.saving->ReportMessage(result.messages[i], last ? std::function<void()>(go_on) : std::function<void()>());
  }
}

void TFrmFullscreen::MenPrintClick() {
  // Print runs while the timer is stopped, and the show restarts afterwards only if it was
  // playing.
  const bool running = TimNext->isActive();
  TimNext->stop();
  hosts_.run->Print();
  if (running) StartTimer();
}

void TFrmFullscreen::MenTavrolinClick() {
  // FormClose reads this flag to switch to the editor instead of closing the program's window.
  OpenEditorOnClose = true;
  Close();
}

void TFrmFullscreen::SwitchToEditor() { hosts_.run->SwitchToEditor(); }
