// Program entry of Tavrolin.
#include <QApplication>
#include <QFileInfo>
#include <QMessageBox>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "slideshow/ui/frm_lumivex.h"
#include "slideshow/ui/single_instance.h"

namespace {

// An unattended creation (a file list followed by its six values) needs no screen: without one
// it runs on Qt's offscreen platform.
bool IsUnattendedCreation(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    std::string a = argv[i];
    const auto dot = a.find_last_of('.');
    if (dot == std::string::npos || a.find('/', dot) != std::string::npos) continue;
    std::string ext = a.substr(dot);
    for (char& c : ext) c = char(std::tolower(static_cast<unsigned char>(c)));
    if (ext == ".lvfl") return i + 6 < argc;
    if (i == 1 && !QFileInfo::exists(QString::fromLocal8Bit(argv[1]))) return false;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  std::vector<std::string> arguments(argv, argv + argc);
  const bool single = tavrolin::wants_single_instance(arguments);
  if (!tavrolin::take_instance_lock(single, tavrolin::instance_lock_path())) return 0;

  if (IsUnattendedCreation(argc, argv) && !std::getenv("QT_QPA_PLATFORM") && !std::getenv("DISPLAY") &&
      !std::getenv("WAYLAND_DISPLAY"))
    setenv("QT_QPA_PLATFORM", "offscreen", 1);

  int code = 0;
  QApplication app(argc, argv);
  QApplication::setApplicationName("Tavrolin");
  QApplication::setOrganizationName("Korvana");
  TFrmLumivex* main = nullptr;
  try {
    TStartInfo start;
    for (int i = 1; i < argc; ++i) start.Arguments << QString::fromLocal8Bit(argv[i]);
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
    if (main && main->BatchMode) {
      std::fprintf(stderr, "%s\n", e.what());
      code = 1;
    } else {
      QMessageBox::critical(nullptr, "Tavrolin", QString::fromLocal8Bit(e.what()));
    }
  }
  delete main;
  return code;
}
