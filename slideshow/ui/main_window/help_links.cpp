// The "?" menu: the help file of the applied language, the licence and read-me texts and the
// update page, each handed to the program the system associates with it.
#include <QFileInfo>
#include <QUrl>

#include "slideshow/ui/main_window/frm_lumivex.h"
#include "slideshow/ui/settings/languages.h"

namespace tavrolin {
// The maker's update page; the language part is always ENG.
const char kUpdatePage[] = "http://www.korvana.example/pages/c_tavrolin.php?lang=ENG&progvers=2.090";
}  // namespace tavrolin

void TFrmLumivex::MenHelpClick() {
  const QString word = tavrolin::HelpWordOf(LanguageFile);
  QString help = ProgramFolder + "Tavrolin_" + word + ".chm";
  if (!QFileInfo(help).isFile()) help = ProgramFolder + "Tavrolin_English.chm";
  if (OpenDocument) OpenDocument(QUrl::fromLocalFile(help));
}

void TFrmLumivex::MenLicenseClick() {
  if (OpenDocument) OpenDocument(QUrl::fromLocalFile(LicensePath));
}

void TFrmLumivex::MenReadMeClick() {
  if (OpenDocument) OpenDocument(QUrl::fromLocalFile(ReadMePath));
}

void TFrmLumivex::MenCheckUpdateClick() {
  if (OpenDocument) OpenDocument(QUrl(QString::fromLatin1(tavrolin::kUpdatePage)));
}
