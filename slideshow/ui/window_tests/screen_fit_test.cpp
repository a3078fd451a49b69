// The main window on screens of a given size (the build runs these tests at 1024 × 768,
// 1280 × 1024 and 1280 × 1024 at 192 pixels per inch, and on the default test screen): in a
// large font and in German it fits the screen with every option shown, its edit boxes show their
// values whole, and the places and sizes it keeps come back exactly, or within the screen when
// the settings file holds places that do not fit.
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QGuiApplication>
#include <QImage>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QScreen>
#include <QScrollArea>
#include <QTabBar>
#include <QTabWidget>
#include <QTest>
#include <QTimer>

#include "slideshow/ui/window_tests/main_window_test_fixture.h"
#include "tests/support/ui_test_events.h"

namespace {

// German texts of the option pages and menus, longer than the English ones (UTF-8).
const QByteArray kGerman =
    "FrmMain.MenFile=\"Datei\"\r\nFrmMain.MenEdit=\"Bearbeiten\"\r\nFrmMain.MenView=\"Ansicht\"\r\n"
    "FrmMain.MenLanguage=\"Sprache\"\r\nFrmMain.MenUsage=\"Hilfe\"\r\n"
    "FrmMain.TabSlideshowOptions=\"Diashow-Optionen\"\r\n"
    "FrmMain.PnlColor=\"Hintergrundfarbe der Diashow\"\r\n"
    "FrmMain.MenPlaySlideshow=\"Diashow beim Programmstart abspielen\"\r\n"
    "FrmMain.MenPopupMenu=\"Kontextmen\xc3\xbc anzeigen\"\r\n"
    "FrmMain.MenLoopSlideshow=\"Diashow endlos wiederholen\"\r\n"
    "FrmMain.ChkHidePointer=\"Mauszeiger w\xc3\xa4hrend der Diashow ausblenden\"\r\n"
    "FrmMain.CbbTime=\"Anzeigedauer je Bild [Millisekunden]\"\r\n"
    "FrmMain.BtnMedia=\"Hintergrundmusik\"\r\nFrmMain.ChkLoopBackMusic=\"Musik endlos wiederholen\"\r\n"
    "FrmMain.TabPictureOptions=\"Bildoptionen\"\r\n"
    "FrmMain.LblIndTime=\"Individuelle Anzeigedauer [Millisekunden]\"\r\n"
    "FrmMain.LblIndColor=\"Individuelle Hintergrund- / Transparenzfarbe\"\r\n"
    "FrmMain.ChkTransparent=\"Transparenz verwenden\"\r\nFrmMain.ChkCompress=\"Komprimieren [%]\"\r\n"
    "FrmMain.ChkKeepEXIF=\"EXIF-/IPTC-Daten beibehalten\"\r\n"
    "FrmMain.ChkEXIFRotation=\"Entsprechend der EXIF-Ausrichtung drehen\"\r\n"
    "FrmMain.ChkSize=\"Gr\xc3\xb6\xc3\x9f" "e verringern auf...\"\r\nFrmMain.LblWidth=\"Breite [Pixel]\"\r\n"
    "FrmMain.LblHeight=\"H\xc3\xb6he [Pixel]\"\r\nFrmMain.ChkAspectRatio=\"Seitenverh\xc3\xa4ltnis beibehalten\"\r\n";

class ScreenFitTest : public MainWindowTest {
 protected:
  void SetUp() override {
    MainWindowTest::SetUp();
    // The folder tree's top node is this home folder, so the start timer lists it.
    UseOwnHome();
  }

  static QRect Available() { return QGuiApplication::primaryScreen()->availableGeometry(); }

  QString Ini() const { return UserSettingsFolder() + "Tavrolin.ini"; }

  // The languages list with German as its default, or none.
  void Languages(bool german) {
    QFile::remove(program + "Tavrolin_Languages.ini");
    if (!german) return;
    Write(program + "Tavrolin_Languages.ini",
          "LanguageDefault=\"Deutsch\"\r\nLanguageName=\"Deutsch\"\r\nLanguageFile=\"Tavrolin_Deutsch.ini\"\r\n");
    Write(program + "Tavrolin_Deutsch.ini", kGerman);
  }

  // A settings file holding these elements, or none at all.
  void Settings(const QByteArray& elements) {
    QFile::remove(Ini());
    if (!elements.isEmpty()) Write(Ini(), "<?xml version=\"1.0\"?>\r\n<InitFile>\r\n" + elements + "</InitFile>\r\n");
  }

  // Pictures with long names in the home folder.
  QStringList Pictures(int count) {
    QStringList paths;
    QImage image(4, 3, QImage::Format_RGB32);
    image.fill(qRgb(20, 90, 160));
    for (int i = 0; i < count; ++i) {
      paths << root + QString("home/a_long_afternoon_in_the_mountains_with_the_whole_family_and_both_dogs_%1.png")
                          .arg(i, 2, 10, QChar('0'));
      EXPECT_TRUE(image.save(paths.back()));
    }
    return paths;
  }

  // Starts the window as the program does, lets the start timer pass and waits until the window
  // has its frame (under a window manager the frame comes after the window is shown).
  void Start(const QStringList& arguments) {
    Make(arguments);
    window->ShowAtStart();
    ASSERT_TRUE(ui_test::WaitUntil([this] { return !Control<QTimer>(*window, "TimInit")->isActive(); }, 10000));
    ASSERT_TRUE(ui_test::WaitUntil([this] { return window->frameGeometry() != window->geometry(); }, 30000))
        << "the window got no frame";
    ui_test::DeliverPendingEvents();
  }

  // The saved WindowPos text, or empty.
  QByteArray SavedPlace() {
    const QByteArray ini = Read(Ini());
    const int from = ini.indexOf("<WindowPos>");
    if (from < 0) return QByteArray();
    const int start = from + int(qstrlen("<WindowPos>"));
    return ini.mid(start, ini.indexOf('<', start) - start);
  }

  void ClickTab(int index) {
    QTabBar* bar = Control<QTabWidget>(*window, "PgcMain")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(index).center());
    ui_test::DeliverPendingEvents();
    ASSERT_EQ(Control<QTabWidget>(*window, "PgcMain")->currentIndex(), index);
  }

  // Ticks a check box with the mouse, scrolled into view first when it lies in a scrolling area.
  void Tick(QCheckBox* box) {
    for (QWidget* w = box->parentWidget(); w; w = w->parentWidget())
      if (auto* scroll = qobject_cast<QScrollArea*>(w)) scroll->ensureWidgetVisible(box);
    ui_test::DeliverPendingEvents();
    QTest::mouseClick(box, Qt::LeftButton, {}, QPoint(8, box->height() / 2));
    ui_test::DeliverPendingEvents();
    ASSERT_TRUE(box->isChecked()) << box->objectName().toStdString();
  }

  // Every caption of the current option page shows whole.
  void ExpectWholeCaptions(QWidget* page) {
    for (QLabel* label : page->findChildren<QLabel*>())
      if (label->isVisible()) {
        EXPECT_LE(label->sizeHint().width(), label->width()) << label->objectName().toStdString();
      }
    for (QCheckBox* box : page->findChildren<QCheckBox*>())
      if (box->isVisible()) {
        EXPECT_LE(box->sizeHint().width(), box->width()) << box->objectName().toStdString();
      }
  }

  // The box shows the whole text: with the cursor before its first character, its right edge lies
  // after the last one; with the cursor after its last character, its left edge lies before the
  // first one (a box scrolls its text to the cursor when it paints).
  static void ExpectShowsWhole(QLineEdit* edit, const QString& text, const std::string& name) {
    edit->setText(text);
    const QPoint left(0, edit->height() / 2);
    const QPoint right(edit->width() - 1, edit->height() / 2);
    edit->home(false);
    edit->grab();
    EXPECT_EQ(edit->cursorPositionAt(right), text.size()) << name << " cuts \"" << text.toStdString() << "\" at "
                                                           << edit->width() << " px";
    edit->end(false);
    edit->grab();
    EXPECT_EQ(edit->cursorPositionAt(left), 0) << name << " cuts \"" << text.toStdString() << "\" at "
                                                << edit->width() << " px";
  }
};

TEST_F(ScreenFitTest, TheWindowFitsTheScreenInALargeFontAndInGermanWithEveryOptionShown) {
  const QStringList pictures = Pictures(60);
  struct Case {
    const char* name;
    bool german;
    QByteArray settings;
  };
  const QByteArray ownFont = "  <UseFontHeight>1</UseFontHeight>\r\n  <FontDefHeight>-26</FontDefHeight>\r\n";
  const Case cases[] = {
      {"English, fresh settings", false, ""},
      {"English, own font 26 pixels high", false, ownFont},
      {"German, fresh settings", true, ""},
      {"German, own font 26 pixels high", true, ownFont},
  };
  const QRect available = Available();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Languages(c.german);
    Settings(c.settings);
    Start({pictures.first()});
    if (c.german) {
      ASSERT_EQ(Control<QCheckBox>(*window, "ChkSize")->text(), QString::fromUtf8("Gr\xc3\xb6\xc3\x9f"
                                                                                  "e verringern auf..."));
    }
    // It opens within the screen.
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().width() << " x " << window->frameGeometry().height();

    // Every option shown: compression and size ticked as a user ticks them.
    ClickTab(1);
    Tick(Control<QCheckBox>(*window, "ChkCompress"));
    Tick(Control<QCheckBox>(*window, "ChkSize"));
    ASSERT_TRUE(Control<QLineEdit>(*window, "EdtWidth")->isVisible());
    // Neither the window's smallest size nor what its controls need passes the screen.
    const QSize needed = window->layout()->totalMinimumSize();
    EXPECT_LE(window->minimumWidth(), available.width());
    EXPECT_LE(window->minimumHeight(), available.height());
    EXPECT_LE(needed.width(), available.width());
    EXPECT_LE(needed.height(), available.height());
    EXPECT_TRUE(available.contains(window->frameGeometry()));

    // At its smallest, every text still shows whole.
    window->resize(window->minimumSize());
    ui_test::DeliverPendingEvents();
    ExpectWholeCaptions(Control<QWidget>(*window, "TabPictureOptions"));
    ExpectShowsWhole(Control<QLineEdit>(*window, "EdtWidth"), "1024", "EdtWidth");
    ExpectShowsWhole(Control<QLineEdit>(*window, "EdtHeight"), "768", "EdtHeight");
    ExpectShowsWhole(Control<QComboBox>(*window, "CbbCompress")->lineEdit(), "100", "CbbCompress");
    ExpectShowsWhole(Control<QComboBox>(*window, "CbbIndTime")->lineEdit(), "30000", "CbbIndTime");
    ClickTab(0);
    ExpectWholeCaptions(Control<QWidget>(*window, "TabSlideshowOptions"));
    for (const char* time : {"6000", "30000"})
      ExpectShowsWhole(Control<QComboBox>(*window, "CbbTime")->lineEdit(), time, "CbbTime");
    // The status shows the picture's place in the list, at the panel's right and on the screen.
    EXPECT_EQ(Control<QLabel>(*window, "LblOf")->text(), " (1/60)");
    EXPECT_TRUE(Control<QLabel>(*window, "PnlFile")->rect().contains(Control<QLabel>(*window, "LblOf")->geometry()))
        << "panel " << Control<QLabel>(*window, "PnlFile")->height() << " px high, label "
        << Control<QLabel>(*window, "LblOf")->height() << " px at y " << Control<QLabel>(*window, "LblOf")->y();
    EXPECT_TRUE(available.contains(QRect(Control<QLabel>(*window, "LblOf")->mapToGlobal(QPoint(0, 0)),
                                         Control<QLabel>(*window, "LblOf")->size())));
    EXPECT_EQ(Control<QLabel>(*window, "PnlFile")->text(), pictures.first());
    window->close();
  }
}

TEST_F(ScreenFitTest, PlacesOfASettingsFileThatDoNotFitAreKeptWithinTheScreen) {
  const QRect available = Available();
  const char* places[] = {
      "139;181;99999999;99999999",  // a size no screen has
      "2147483647;181;700;500",     // far off to the right
      "-2147483648;-2147483648;700;500",
      "-300;-200;500;400",          // partly off the screen
      "0;0;0;0",
  };
  for (const char* place : places) {
    SCOPED_TRACE(place);
    Settings(QByteArray("  <WindowPos>") + place + "</WindowPos>\r\n");
    Start({});
    EXPECT_TRUE(available.contains(window->frameGeometry()))
        << window->frameGeometry().x() << ";" << window->frameGeometry().y() << ";"
        << window->frameGeometry().width() << ";" << window->frameGeometry().height();
    EXPECT_GE(window->width(), window->minimumWidth());
    EXPECT_GE(window->height(), window->minimumHeight());
    window->close();
  }
}

// Each start reads the window's place and the browser's sizes, each close writes them: over
// several starts they stay exactly as they were, also when the settings choose a font of their
// own (which grows the menus after the sizes are read).
TEST_F(ScreenFitTest, SavedPlacesAndSizesComeBackExactly) {
  const QRect available = Available();
  const QRect place(available.left() + 10, available.top() + 20, available.width() - 24, available.height() - 60);
  const QString placeText = QString("%1;%2;%3;%4").arg(place.left()).arg(place.top()).arg(place.width()).arg(place.height());
  const QByteArray kept = "  <WindowPos>" + placeText.toLatin1() + "</WindowPos>\r\n"
                          "  <BrowserWidth>300</BrowserWidth>\r\n  <BrowserHeight>200</BrowserHeight>\r\n";
  for (const QByteArray& font : {QByteArray(), QByteArray("  <UseFontHeight>1</UseFontHeight>\r\n"
                                                         "  <FontDefHeight>-16</FontDefHeight>\r\n")}) {
    SCOPED_TRACE(font.isEmpty() ? "the system's font" : "an own font 16 pixels high");
    Settings(kept + font);
    for (int start = 1; start <= 3; ++start) {
      SCOPED_TRACE(start);
      Start({});
      EXPECT_EQ(window->pos(), place.topLeft());
      EXPECT_EQ(window->size(), place.size());
      window->close();
      const QByteArray ini = Read(Ini());
      EXPECT_TRUE(ini.contains("<WindowPos>" + placeText.toLatin1() + "</WindowPos>")) << ini.constData();
      EXPECT_TRUE(ini.contains("<BrowserWidth>300</BrowserWidth>")) << ini.constData();
      EXPECT_TRUE(ini.contains("<BrowserHeight>200</BrowserHeight>")) << ini.constData();
    }
  }
}

// The user starts the program and ends it with Ctrl+Q, again and again: the window opens where
// it was, its whole frame on the screen, and the saved place stays the same (under a window
// manager each start used to save a place one frame higher, until the title bar left the
// screen).
TEST_F(ScreenFitTest, StartsEndedWithCtrlQKeepThePlaceAndTheFrameOnTheScreen) {
  const QRect available = Available();
  Settings("");
  QByteArray first;
  for (int start = 1; start <= 5; ++start) {
    SCOPED_TRACE(start);
    Start({});
    const QRect frame = window->frameGeometry();
    EXPECT_TRUE(available.contains(frame)) << frame.x() << ";" << frame.y() << ";" << frame.width() << ";"
                                           << frame.height();
    window->activateWindow();
    ASSERT_TRUE(ui_test::WaitUntil([this] { return window->isActiveWindow(); }));
    QTest::keyClick(window.get(), Qt::Key_Q, Qt::ControlModifier);
    ASSERT_TRUE(ui_test::WaitUntil([this] { return window->Closed(); }));
    const QByteArray saved = SavedPlace();
    // The frame's corner and the inside's size.
    EXPECT_EQ(saved, QString("%1;%2;%3;%4").arg(frame.x()).arg(frame.y()).arg(window->width()).arg(window->height()).toLatin1());
    if (start == 1) first = saved;
    EXPECT_EQ(saved, first);
  }
}

}  // namespace
