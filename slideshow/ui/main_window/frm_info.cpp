// The information box.
#include "slideshow/ui/main_window/frm_info.h"

#include <QApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QStyle>
#include <QUrl>
#include <QVBoxLayout>

#include "slideshow/ui/main_window/frm_lumivex.h"

namespace {

// The version text is set both at construction and on every showing, so FormShow undoes any other
// text put into LblVersion.
const char kVersionText[] = "Version 2.090 (07.11.2016)";
const char kWebAddress[] = "www.korvana.example";
const char kMailAddress[] = "tavrolin@korvana.example";
const char kImageLibraryPage[] = "https://openil.sourceforge.net/";

// box is a pointer to member, so the constructor's loop can store each new line edit into its
// named field. name becomes the box's object name, and with its three-character prefix replaced it
// becomes the label's name.
struct Translator {
  QLineEdit* TFrmInfo::*box;
  const char* name;
  const char* label;  // empty: a second box of the row above
  const char* contact;
};

// Order matters here. A row with an empty label must directly follow the labelled row it shares,
// because it is placed on that same grid row.
const Translator kTranslators[] = {
    {&TFrmInfo::EdtSlovak, "EdtSlovak", "Slovak by:", "Slovak team <slovak@korvana.example>"},
    {&TFrmInfo::EdtPolish, "EdtPolish", "Polish by:", "Polish team <polish@korvana.example>"},
    {&TFrmInfo::EdtPolish2, "EdtPolish2", "", "Polish reviewers <polish.review@korvana.example>"},
    {&TFrmInfo::EdtDanish, "EdtDanish", "Danish by:", "Danish team <danish@korvana.example>"},
    {&TFrmInfo::EdtChinese, "EdtChinese", "Chinese by:", "Chinese team <chinese@korvana.example>"},
    {&TFrmInfo::EdtCzech, "EdtCzech", "Czech by:", "Czech team <czech@korvana.example>"},
    {&TFrmInfo::EdtFrench, "EdtFrench", "French by:", "French team <french@korvana.example>"},
    {&TFrmInfo::EdtFrench2, "EdtFrench2", "", "French reviewers <french.review@korvana.example>"},
    {&TFrmInfo::EdtRussian, "EdtRussian", "Russian by:", "Russian team <russian@korvana.example>"},
    {&TFrmInfo::EdtHungarian, "EdtHungarian", "Hungarian by:", "Hungarian team <hungarian@korvana.example>"},
    {&TFrmInfo::EdtJapanese, "EdtJapanese", "Japanese by:", "Japanese team www.korvana.example/ja"},
    {&TFrmInfo::EdtSwedish, "EdtSwedish", "Swedish by:", "Swedish team <swedish@korvana.example>"},
    {&TFrmInfo::EdtArabic, "EdtArabic", "Arabic by:", "Arabic team <arabic@korvana.example>"},
    {&TFrmInfo::EdtItalian, "EdtItalian", "Italian by:", "Italian team <italian@korvana.example>"},
    {&TFrmInfo::EdtGreek, "EdtGreek", "Greek by:", "Greek team www.korvana.example/el"},
    {&TFrmInfo::EdtPortuguese, "EdtPortuguese", "Portuguese by:", "Portuguese team <portuguese@korvana.example>"},
};

// A frameless, read-only, blue-on-white box with a pointing-hand cursor makes text look like a
// link. Opening it is left to eventFilter, which the constructor installs on every line edit. The
// parent owns the box.
QLineEdit* LinkBox(QWidget* parent, const char* name, const QString& text) {
  auto* box = new QLineEdit(text, parent);
  box->setObjectName(QString::fromLatin1(name));
  box->setReadOnly(true);
  box->setFrame(false);
  box->setCursor(Qt::PointingHandCursor);
  QPalette p = box->palette();
  p.setColor(QPalette::Text, Qt::blue);
  p.setColor(QPalette::Base, Qt::white);
  box->setPalette(p);
  return box;
}

// A box as wide as its whole text in its font, shown from its first character: the layout
// would otherwise squeeze it and show only the end of a name and address.
void FitToText(QLineEdit* box) {
  const QMargins m = box->textMargins();
  // The width is the text's advance plus the left and right text margins plus 8 pixels of slack. A
  // 200-pixel text with zero margins gets 208.
  box->setMinimumWidth(box->fontMetrics().horizontalAdvance(box->text()) + m.left() + m.right() + 8);
  box->setCursorPosition(0);
}

}  // namespace

// The main window becomes the dialog's Qt parent, so the dialog is deleted along with it.
TFrmInfo* NewFrmInfo(TFrmLumivex* main) { return new TFrmInfo(main); }

TFrmInfo::TFrmInfo(TFrmLumivex* main) : QDialog(main), main_(main) {
  setObjectName("FrmInfo");
  setWindowTitle("Info");
  setModal(true);
  // The white panel takes all spare height (stretch 1), and the centred OK row sits below it.
  auto* outer = new QVBoxLayout(this);
  PnlAbout = new QWidget(this);
  PnlAbout->setObjectName("PnlAbout");
  PnlAbout->setAutoFillBackground(true);
  QPalette white = PnlAbout->palette();
  white.setColor(QPalette::Window, Qt::white);
  PnlAbout->setPalette(white);
  outer->addWidget(PnlAbout, 1);

  auto* grid = new QGridLayout(PnlAbout);
  ImgIcon = new QLabel(PnlAbout);
  ImgIcon->setObjectName("ImgIcon");
  // When the application has no window icon, a standard desktop icon from the style is shown at
  // 32×32 instead.
  ImgIcon->setPixmap(QApplication::windowIcon().isNull()
                         ? style()->standardIcon(QStyle::SP_DesktopIcon).pixmap(32, 32)
                         : QApplication::windowIcon().pixmap(32, 32));
  grid->addWidget(ImgIcon, 0, 0);
  ImgLogo = new QLabel(PnlAbout);
  ImgLogo->setObjectName("ImgLogo");
  ImgLogo->setFixedSize(308, 190);
  ImgLogo->setScaledContents(true);
  ImgLogo->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(308, 190));
  // The logo spans grid rows 1 to 6 in column 0, which puts the web and mail boxes on rows 7 and 8
  // beneath it.
  grid->addWidget(ImgLogo, 1, 0, 6, 1);
  EdtWeb = LinkBox(PnlAbout, "EdtWeb", kWebAddress);
  grid->addWidget(EdtWeb, 7, 0);
  EdtMail = LinkBox(PnlAbout, "EdtMail", kMailAddress);
  grid->addWidget(EdtMail, 8, 0);

  LblApplicationName = new QLabel("Korvana Lumivex Tavrolin", PnlAbout);
  LblApplicationName->setObjectName("LblApplicationName");
  LblApplicationName->setAlignment(Qt::AlignCenter);
  QFont big = LblApplicationName->font();
  big.setBold(true);
  // pointSize() is -1 for a pixel-sized font, so the name falls back to 16 points. Otherwise the
  // point size doubles, for example 9 to 18.
  big.setPointSize(big.pointSize() > 0 ? big.pointSize() * 2 : 16);
  LblApplicationName->setFont(big);
  grid->addWidget(LblApplicationName, 0, 1, 1, 3);
  LblVersion = new QLabel(kVersionText, PnlAbout);
  LblVersion->setObjectName("LblVersion");
  grid->addWidget(LblVersion, 1, 1, 1, 3);
  LblCopyright = new QLabel("Copyright (c) Korvana", PnlAbout);
  LblCopyright->setObjectName("LblCopyright");
  grid->addWidget(LblCopyright, 2, 1, 1, 3);
  LblComment = new QLabel("", PnlAbout);
  LblComment->setObjectName("LblComment");
  LblComment->setWordWrap(true);
  QPalette grey = LblComment->palette();
  grey.setColor(QPalette::WindowText, Qt::gray);
  LblComment->setPalette(grey);
  grid->addWidget(LblComment, 3, 1, 1, 3);
  EdtOpenIl = LinkBox(PnlAbout, "EdtOpenIl", "Including OpenIl (or DevIl)");
  grid->addWidget(EdtOpenIl, 4, 1, 1, 3);

  // row starts at 5 and each labelled entry increments it before use, so the first translator
  // lands on row 6, below the OpenIl box on row 4.
  int row = 5;
  for (const Translator& t : kTranslators) {
    QLineEdit* box = LinkBox(PnlAbout, t.name, QString::fromUtf8(t.contact));
    this->*(t.box) = box;
    // An empty label has a NUL as its first character: the box then goes to column 3 of the
    // current row.
    if (*t.label) {
      ++row;
      auto* label = new QLabel(QString::fromLatin1(t.label), PnlAbout);
      // t.name + 3 skips the first three characters, so "EdtSlovak" gives "LblSlovak".
      label->setObjectName(QString::fromLatin1("Lbl") + QString::fromLatin1(t.name + 3));
      grid->addWidget(label, row, 1);
      grid->addWidget(box, row, 2);
    } else {
      grid->addWidget(box, row, 3);
    }
  }

  // findChildren covers every line edit made so far: web, mail, OpenIl and all the translator
  // boxes.
  for (QLineEdit* box : findChildren<QLineEdit*>()) {
    box->installEventFilter(this);
    FitToText(box);
  }

  BtnOk = new QPushButton("OK", this);
  BtnOk->setObjectName("BtnOk");
  BtnOk->setDefault(true);
  connect(BtnOk, &QPushButton::clicked, this, &QDialog::accept);
  auto* buttons = new QHBoxLayout;
  buttons->addStretch(1);
  buttons->addWidget(BtnOk);
  buttons->addStretch(1);
  outer->addLayout(buttons);
}

void TFrmInfo::showEvent(QShowEvent* event) {
  // FormShow runs before the base showEvent, so the version, font and caption are in place before
  // the first paint.
  FormShow();
  QDialog::showEvent(event);
}

void TFrmInfo::FormShow() {
  LblVersion->setText(kVersionText);
  // Without a main window only the version is reset.
  if (main_) {
    ApplyMainFont(main_->font());
    BtnOk->setText(main_->Translate("FrmMain.BtnOk", "OK"));
  }
}

// Returns early when this dialog's family and sizes already match the given font. Otherwise the
// name label takes the main font's family and size while keeping its bold, and the rest keep their
// own size but take the family.
void TFrmInfo::ApplyMainFont(const QFont& font) {
  const QFont own = this->font();
  if (own.family() == font.family() && own.pointSizeF() == font.pointSizeF() &&
      own.pixelSize() == font.pixelSize())
    return;
  QFont name = LblApplicationName->font();
  name.setFamily(font.family());
  name.setFixedPitch(font.fixedPitch());
  // A pixel size is preferred. When neither size is positive, the name keeps its current size.
  if (font.pixelSize() > 0)
    name.setPixelSize(font.pixelSize());
  else if (font.pointSizeF() > 0)
    name.setPointSizeF(font.pointSizeF());
  LblApplicationName->setFont(name);
  QFont box = own;
  box.setFamily(font.family());
  box.setFixedPitch(font.fixedPitch());
  setFont(box);
  LblComment->setFont(box);
  EdtOpenIl->setFont(box);
  // Every other line edit copies EdtOpenIl's font and palette, so all link boxes keep the same
  // blue-on-white look in the new family.
  for (QLineEdit* other : findChildren<QLineEdit*>())
    if (other != EdtOpenIl) {
      other->setFont(EdtOpenIl->font());
      other->setPalette(EdtOpenIl->palette());
    }
  // Widths depend on the font, so each box is fitted again after the change.
  for (QLineEdit* box : findChildren<QLineEdit*>()) FitToText(box);
}

QString TFrmInfo::LinkOf(const QLineEdit* box) const {
  if (!box || box == EdtRussian) return QString();
  if (box == EdtWeb) return box->text();
  if (box == EdtMail) return "mailto:" + box->text();
  if (box == EdtOpenIl) return kImageLibraryPage;
  const QString text = box->text();
  if (box == EdtJapanese || box == EdtGreek) {
    const QRegularExpressionMatch m = QRegularExpression("(\\S+\\.\\S+/\\S*|www\\.\\S+)").match(text);
    return m.hasMatch() ? m.captured(1) : QString();
  }
  const QRegularExpressionMatch m = QRegularExpression("([^\\s<>]+@[^\\s<>]+)").match(text);
  return m.hasMatch() ? "mailto:" + m.captured(1) : QString();
}

// Only double-clicks are handled; single clicks and other events reach the base filter.
// OpenDocument must be set on the main window, or nothing is opened.
bool TFrmInfo::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() == QEvent::MouseButtonDblClick) {
    if (auto* box = qobject_cast<QLineEdit*>(watched)) {
      const QString link = LinkOf(box);
      if (!link.isEmpty() && main_ && main_->OpenDocument) {
        QUrl url(link);
        // An address written without a scheme is a web address.
        if (url.scheme().isEmpty()) url = QUrl("http://" + link);
        main_->OpenDocument(url);
      }
      // The double-click is consumed even when there is no link, so the box never reacts to it
      // itself.
      return true;
    }
  }
  return QDialog::eventFilter(watched, event);
}
