// Program entry of Tavrolin.
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QSettings>

#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <string>
#include <vector>

#include "slideshow/core/native_file_name.h"
#include "slideshow/core/picture_messages.h"
#include "slideshow/ui/browser/file_list_format.h"
#include "slideshow/ui/creators/creation_runner.h"
#include "slideshow/ui/main_window/command_line.h"
#include "slideshow/ui/main_window/display_reachable.h"
#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/main_window/plugin_folders.h"
#include "slideshow/ui/main_window/single_instance.h"
#include "slideshow/ui/main_window/start_warmup.h"
#include "slideshow/ui/main_window/termination_signal.h"
#include "slideshow/ui/shared/ui_thread_check.h"
#include "slideshow/ui/viewing/background_music.h"

namespace {

// Whether anything (a file, a folder, a FIFO, a device) has that name, asked by its own bytes.
bool Exists(const QString& name) {
  struct stat info {};
  return ::stat(native_file_name::Bytes(name).c_str(), &info) == 0;
}

// Standard error of an unattended run carries the program's own messages only: the toolkit's
// and its plugins' remarks would bury them. Fatal messages still end the run as Qt does.
void DropToolkitMessages(QtMsgType type, const QMessageLogContext&, const QString& text) {
  if (type != QtFatalMsg) return;
  std::fprintf(stderr, "%s\n", text.toLocal8Bit().constData());
  std::abort();
}

}  // namespace

int main(int argc, char** argv) {
  // Every path of the command line is made absolute against the folder the program was started
  // in before anything can change the working folder (the portable settings do).
  // Each argument is taken by its own bytes, as the rest of the program takes file names: a
  // folder named in an 8-bit code page still names that folder.
  QStringList given;
  for (int i = 1; i < argc; ++i) given << native_file_name::Decode(QByteArray(argv[i]));
  const QStringList startArguments = tavrolin::PrepareArguments(given, QDir::currentPath());

  // A write past a file-size limit then fails like any other and is reported, and the
  // temporary it went to is removed, instead of the signal ending the program mid-write.
  ::signal(SIGXFSZ, SIG_IGN);
  tavrolin::CatchTerminationSignals();
  creation::SetUnattendedStop(tavrolin::TerminationRequested);
  std::vector<std::string> arguments(argv, argv + argc);
  const bool single = tavrolin::wants_single_instance(arguments);
  if (!tavrolin::take_instance_lock(single, tavrolin::instance_lock_path())) return 0;

  // An unattended creation reports to standard error and needs no screen: without one it runs
  // on Qt's offscreen platform. When its first argument names nothing, the window would ignore
  // the whole command line and wait for a user; the creation has failed instead.
  const bool unattended = tavrolin::UnattendedListIndex(startArguments) >= 0;
  if (unattended && !Exists(startArguments.first())) {
    std::fprintf(stderr, "Cannot find the file %s\n", native_file_name::Bytes(startArguments.first()).c_str());
    return 1;
  }
  const int listed = tavrolin::ExamineArguments(startArguments).list;
  const int list = tavrolin::ListWithOutputIndex(startArguments);
  if (unattended) {
    const QString problem = tavrolin::UnattendedValuesProblem(startArguments, list);
    if (!problem.isEmpty()) {
      std::fprintf(stderr, "%s\n%s\n", tavrolin::kUsage, native_file_name::Bytes(problem).c_str());
      return 2;
    }
  } else if (listed >= 0 && !tavrolin::DisplayReachable()) {
    // Any other output, or none, opens the window with the list, which no screen can show here.
    if (list >= 0)
      std::fprintf(stderr,
                   "%s\nOUTPUT must be a .exe, .scr, .gif, .swf or .avi file where no display can show "
                   "the window, not \"%s\"\n",
                   tavrolin::kUsage, native_file_name::Bytes(startArguments[list + 6]).c_str());
    else
      std::fprintf(stderr, "%s\nTIME, COLOUR, WIDTH, HEIGHT, COMPRESSION and OUTPUT must follow the list where no "
                   "display can show the window\n", tavrolin::kUsage);
    return 2;
  }
  // A file list that is there is read within bounds before anything else: a FIFO, a device (a
  // link to /dev/zero), a huge file or a line no path could be is refused at once, before it can
  // block the run or fill its memory. A list that is not there is reported where it is loaded.
  if (listed >= 0 && Exists(startArguments[listed])) {
    std::string bytes, problem;
    const std::string name = native_file_name::Bytes(startArguments[listed]);
    if (!file_list_format::read_bounded_file(name, bytes, problem)) {
      std::fprintf(stderr, "Cannot read the file list %s: %s\n", name.c_str(), problem.c_str());
      return 1;
    }
  }
  if (unattended) {
    qInstallMessageHandler(DropToolkitMessages);
    // No screen is needed, whatever DISPLAY names (nothing, a server that is gone, nonsense).
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    // Qt keeps its file dialogs' state in QtProject.conf under the user's folder; an unattended
    // run reads and writes no settings, so that store is pointed where nothing can be kept.
    QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, "/dev/null");
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, "/dev/null");
  }

  TBackgroundMusic::ChooseMediaBackend();
  tavrolin::KeepPluginsOutOfTheProgramFolder();
  int code = 0;
  TCheckedApplication app(argc, argv);
  // Not before the application object (start_warmup.h says why).
  const SessionBusWarmup sessionBus;
  FontConfigurationWarmup fontConfiguration;
  TCheckedApplication::Check(TCheckedApplication::CheckAskedByEnvironment());
  QApplication::setApplicationName("Tavrolin");
  QApplication::setOrganizationName("Korvana");
  TFrmLumivex* main = nullptr;
  // A termination request closes the main window as the user would; the close ends every loop
  // that runs, the player's included.
  tavrolin::ListenForTermination([&main] {
    if (main) main->close();
    QCoreApplication::exit(0);
  });
  try {
    TStartInfo start;
    start.Arguments = startArguments;
    start.WaitForFontConfiguration = [&fontConfiguration] { fontConfiguration.Wait(); };
    main = new TFrmLumivex(start);
    // The picture holder's own messages ("Could not open '...'") reach the user: a message box,
    // or standard error in an unattended run.
    main->TakePictureMessages();
    MakeOnUse(main);
    main->FrmProgress = NewFrmProgress(main);
    main->ShowAtStart();
    if (unattended && !main->Closed() && !main->BatchMode) {
      // The command line turned out to ask for no creation: an unattended run still ends.
      std::fprintf(stderr, "Nothing was created from %s\n", native_file_name::Bytes(startArguments.first()).c_str());
      main->PlayingAppended = true;  // leaves the settings as they are
      main->close();
      code = 1;
    }
    if (!main->Closed()) app.exec();
    if (code == 0) code = main->ExitCode();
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
  picture_messages::set_sink({});
  delete main;
  return code;
}
