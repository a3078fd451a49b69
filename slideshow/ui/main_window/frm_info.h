// The information box: the program's name, version, copyright, translators with their contacts
// and links to the maker's web site, mail address and the image library's page.
#pragma once

#include <QDialog>
#include <QFont>
#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;
class TFrmLumivex;

class TFrmInfo : public QDialog {
 public:
  explicit TFrmInfo(TFrmLumivex* main);

  QWidget* PnlAbout = nullptr;
  QLabel* ImgIcon = nullptr;
  QLabel* ImgLogo = nullptr;
  QLabel* LblApplicationName = nullptr;
  QLabel* LblVersion = nullptr;
  QLabel* LblCopyright = nullptr;
  QLabel* LblComment = nullptr;
  QLineEdit* EdtOpenIl = nullptr;
  QLineEdit* EdtSlovak = nullptr;
  QLineEdit* EdtPolish = nullptr;
  QLineEdit* EdtPolish2 = nullptr;
  QLineEdit* EdtDanish = nullptr;
  QLineEdit* EdtChinese = nullptr;
  QLineEdit* EdtCzech = nullptr;
  QLineEdit* EdtFrench = nullptr;
  QLineEdit* EdtFrench2 = nullptr;
  QLineEdit* EdtRussian = nullptr;
  QLineEdit* EdtHungarian = nullptr;
  QLineEdit* EdtJapanese = nullptr;
  QLineEdit* EdtSwedish = nullptr;
  QLineEdit* EdtArabic = nullptr;
  QLineEdit* EdtItalian = nullptr;
  QLineEdit* EdtGreek = nullptr;
  QLineEdit* EdtPortuguese = nullptr;
  QLineEdit* EdtWeb = nullptr;
  QLineEdit* EdtMail = nullptr;
  QPushButton* BtnOk = nullptr;

  // Each showing: the version, the main window's font and the translated OK caption.
  void FormShow();
  void ApplyMainFont(const QFont& font);
  // The link a box opens on a double-click (empty: none).
  QString LinkOf(const QLineEdit* box) const;

 protected:
  void showEvent(QShowEvent* event) override;
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  TFrmLumivex* main_;
};
