// Program entry of Tavrolin.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "slideshow/ui/main_window/command_line.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/main_window/single_instance.h"
#include "slideshow/ui/viewing/background_music.h"

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const bool single = tavrolin::wants_single_instance(arguments);
  if (!tavrolin::take_instance_lock(single, tavrolin::instance_lock_path())) return 0;

  QStringList startArguments;
  for (int i = 1; i < argc; ++i) startArguments << QString::fromLocal8Bit(argv[i]);
  // An unattended creation reports to standard error and needs no screen: without one it runs
  // on Qt's offscreen platform. When its first argument names nothing, the window would ignore
  // the whole command line and wait for a user; the creation has failed instead.
  const bool unattended = tavrolin::UnattendedListIndex(startArguments) >= 0;
  if (unattended && !QFileInfo::exists(startArguments.first())) {
    std::fprintf(stderr, "Cannot find the file %s\n", argv[1]);
    return 1;
  }
  if (unattended && !std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  TBackgroundMusic::ChooseMediaBackend();
  int code = 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tavrolin");
  QApplication::setOrganizationName("Korvana");
  TFrmLumivex* main = nullptr;
  try {
    TStartInfo start;
    start.Arguments = startArguments;
    main = new TFrmLumivex(start);
    FrmPrintPreview = NewFrmPrintPreview(main);
    FrmFullscreen = NewFrmFullscreen(main);
    FrmProgress = NewFrmProgress(main);
    FrmInfo = NewFrmInfo(main);
    main->show();
    main->FormShow();
    if (!main->Closed()) app.exec();
    code = main->ExitCode();
  } catch (const std::exception& e) {
    // An error that leaves the start-up unhandled ends the run after its message, without
    // writing the settings.
    if (main) main->PlayingAppended = true;
    if (unattended || (main && main->BatchMode)) {
      std::fprintf(stderr, "%s\n", e.what());
      code = 1;
    } else {
      QMessageBox::critical(nullptr, "Tavrolin", QString::fromLocal8Bit(e.what()));
    }
  }
  delete main;
  return code;
}
