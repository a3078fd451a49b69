// Draws the pictures the exercise runner shows in the browser: the replacement pictures for a
// missing picture, page or vocabulary page, the chart of the English phonemes, the phonetic chart
// and a title picture per bundled exercise. Run at build time:
//   picture_maker nopic|nohtm|novocab|phonemes|soundmap OUTPUT.PNG
//   picture_maker exercise OUTPUT.PNG EXERCISE.TUT   (a picture titled by the exercise)
//   picture_maker page OUTPUT.HTM EXERCISE.TUT       (the exercise's page)
//   picture_maker vocab OUTPUT.HTM EXERCISE.TUT...   (the words of the folder's answers)
#include <QtGui/QFont>
#include <QtGui/QGuiApplication>
#include <QtGui/QImage>
#include <QtGui/QPainter>

#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtCore/QSet>
#include <QtCore/QStringList>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

const QColor kPaper(250, 248, 240);
const QColor kInk(30, 30, 60);
const QColor kAccent(170, 40, 40);
const QColor kFaint(200, 205, 220);

QFont Font(int pixels, bool bold = false) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kPaper);
  return image;
}

void Frame(QPainter& painter, const QImage& image) {
  painter.setPen(QPen(kInk, 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(8, 8, image.width() - 16, image.height() - 16);
}

QImage Notice(const QString& title, const QString& line) {
  QImage image = Canvas(640, 360);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  // A crossed-out picture frame as the sign for "nothing to show".
  painter.setPen(QPen(kFaint, 6));
  painter.drawRect(245, 40, 150, 110);
  painter.setPen(QPen(kAccent, 6));
  painter.drawLine(245, 40, 395, 150);
  painter.drawLine(395, 40, 245, 150);
  painter.setPen(kInk);
  painter.setFont(Font(34, true));
  painter.drawText(QRect(20, 170, 600, 60), Qt::AlignCenter, title);
  painter.setFont(Font(20));
  painter.drawText(QRect(20, 240, 600, 80), Qt::AlignCenter | Qt::TextWordWrap, line);
  return image;
}

struct Phoneme {
  const char* symbol;
  const char* word;
};

void PhonemeGroup(QPainter& painter, const QString& title, const Phoneme* items, int count,
                  int left, int top, int columns) {
  painter.setPen(kAccent);
  painter.setFont(Font(24, true));
  painter.drawText(left, top, title);
  const int cell_width = 150;
  const int cell_height = 62;
  for (int i = 0; i < count; ++i) {
    int x = left + (i % columns) * cell_width;
    int y = top + 14 + (i / columns) * cell_height;
    painter.setPen(QPen(kFaint, 2));
    painter.setBrush(Qt::white);
    painter.drawRoundedRect(x, y, cell_width - 10, cell_height - 8, 8, 8);
    painter.setPen(kInk);
    painter.setFont(Font(26, true));
    painter.drawText(QRect(x, y + 2, cell_width - 10, 30), Qt::AlignCenter,
                     QString::fromUtf8(items[i].symbol));
    painter.setFont(Font(16));
    painter.drawText(QRect(x, y + 30, cell_width - 10, 22), Qt::AlignCenter,
                     QString::fromUtf8(items[i].word));
  }
}

QImage Phonemes() {
  static const Phoneme kVowels[] = {
      {"iː", "see"}, {"ɪ", "sit"},  {"ʊ", "put"}, {"uː", "too"},  {"e", "ten"},  {"ə", "about"},
      {"ɜː", "bird"}, {"ɔː", "saw"}, {"æ", "cat"}, {"ʌ", "cup"},  {"ɑː", "car"}, {"ɒ", "hot"},
  };
  static const Phoneme kDiphthongs[] = {
      {"ɪə", "near"}, {"eɪ", "day"}, {"ʊə", "tour"}, {"ɔɪ", "boy"},
      {"əʊ", "go"},   {"eə", "hair"}, {"aɪ", "my"},  {"aʊ", "now"},
  };
  static const Phoneme kConsonants[] = {
      {"p", "pen"},  {"b", "bad"},   {"t", "tea"},   {"d", "did"},   {"tʃ", "chain"}, {"dʒ", "jam"},
      {"k", "cat"},  {"ɡ", "get"},   {"f", "fall"},  {"v", "van"},   {"θ", "thin"},   {"ð", "this"},
      {"s", "see"},  {"z", "zoo"},   {"ʃ", "shoe"},  {"ʒ", "vision"}, {"m", "man"},   {"n", "now"},
      {"ŋ", "sing"}, {"h", "hat"},   {"l", "leg"},   {"r", "red"},   {"w", "wet"},    {"j", "yes"},
  };
  QImage image = Canvas(960, 760);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  painter.setPen(kInk);
  painter.setFont(Font(36, true));
  painter.drawText(QRect(0, 24, image.width(), 50), Qt::AlignCenter,
                   QString::fromUtf8("The phonemes of English"));
  PhonemeGroup(painter, "Vowels", kVowels, 12, 30, 120, 6);
  PhonemeGroup(painter, "Diphthongs", kDiphthongs, 8, 30, 290, 6);
  PhonemeGroup(painter, "Consonants", kConsonants, 24, 30, 460, 6);
  return image;
}

// The vowel chart (tongue position: front to back, close to open) and the consonant chart (place
// and manner of articulation).
QImage SoundMap() {
  QImage image = Canvas(1000, 900);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  painter.setPen(kInk);
  painter.setFont(Font(34, true));
  painter.drawText(QRect(0, 20, image.width(), 50), Qt::AlignCenter, "Phonetic chart");

  // Vowel quadrilateral.
  const QPointF close_front(170, 140), close_back(520, 140), open_front(300, 420),
      open_back(520, 420);
  painter.setPen(QPen(kInk, 3));
  painter.drawPolygon(QPolygonF({close_front, close_back, open_back, open_front}));
  painter.setPen(QPen(kFaint, 2));
  painter.drawLine(QPointF(213, 233), QPointF(520, 233));
  painter.drawLine(QPointF(257, 327), QPointF(520, 327));
  painter.drawLine(QPointF(345, 140), QPointF(410, 420));
  painter.setPen(kAccent);
  painter.setFont(Font(16, true));
  painter.drawText(150, 120, "front");
  painter.drawText(320, 120, "central");
  painter.drawText(500, 120, "back");
  painter.drawText(540, 146, "close");
  painter.drawText(540, 239, "close-mid");
  painter.drawText(540, 333, "open-mid");
  painter.drawText(540, 426, "open");
  struct Vowel {
    const char* symbol;
    double x;
    double y;
  };
  static const Vowel kVowels[] = {
      {"iː", 185, 150}, {"ɪ", 230, 185}, {"e", 230, 275}, {"æ", 270, 390}, {"ə", 355, 285},
      {"ɜː", 350, 250}, {"ʌ", 405, 335}, {"ɑː", 455, 372}, {"ɒ", 490, 345}, {"ɔː", 480, 280},
      {"ʊ", 450, 190}, {"uː", 495, 155},
  };
  painter.setPen(kInk);
  painter.setFont(Font(26, true));
  for (const Vowel& v : kVowels) {
    painter.drawText(QPointF(v.x, v.y + 20), QString::fromUtf8(v.symbol));
  }

  // Consonants: rows by manner, columns by place.
  const char* places[] = {"bilabial", "labio-\ndental", "dental", "alveolar", "post-\nalveolar",
                          "palatal", "velar", "glottal"};
  const char* manners[] = {"plosive", "affricate", "fricative", "nasal", "approximant"};
  const char* cells[5][8] = {
      {"p b", "", "", "t d", "", "", "k ɡ", ""},
      {"", "", "", "", "tʃ dʒ", "", "", ""},
      {"", "f v", "θ ð", "s z", "ʃ ʒ", "", "", "h"},
      {"m", "", "", "n", "", "", "ŋ", ""},
      {"w", "", "", "l", "r", "j", "", ""},
  };
  const int left = 150, top = 500, width = 100, height = 64;
  painter.setFont(Font(14, true));
  painter.setPen(kAccent);
  for (int c = 0; c < 8; ++c) {
    painter.drawText(QRect(left + c * width, top, width, 44), Qt::AlignCenter,
                     QString::fromUtf8(places[c]));
  }
  for (int r = 0; r < 5; ++r) {
    painter.setPen(kAccent);
    painter.setFont(Font(14, true));
    painter.drawText(QRect(20, top + 48 + r * height, left - 26, height),
                     Qt::AlignRight | Qt::AlignVCenter, manners[r]);
    for (int c = 0; c < 8; ++c) {
      QRect cell(left + c * width, top + 48 + r * height, width, height);
      painter.setPen(QPen(kFaint, 2));
      painter.setBrush(Qt::white);
      painter.drawRect(cell);
      painter.setPen(kInk);
      painter.setFont(Font(24, true));
      painter.drawText(cell, Qt::AlignCenter, QString::fromUtf8(cells[r][c]));
    }
  }
  return image;
}

QImage ExercisePicture(const QString& title) {
  QImage image = Canvas(800, 450);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  // A simple scene: a sun, hills and a house, under the exercise's title.
  painter.setPen(Qt::NoPen);
  painter.setBrush(QColor(250, 200, 60));
  painter.drawEllipse(QPointF(660, 120), 50, 50);
  painter.setBrush(QColor(120, 180, 110));
  painter.drawEllipse(QRectF(-100, 300, 600, 300));
  painter.drawEllipse(QRectF(350, 320, 600, 300));
  painter.setBrush(QColor(200, 120, 80));
  painter.drawRect(120, 250, 140, 110);
  painter.setBrush(kAccent);
  painter.drawPolygon(QPolygonF({QPointF(105, 250), QPointF(190, 185), QPointF(275, 250)}));
  painter.setPen(kInk);
  painter.setFont(Font(36, true));
  painter.drawText(QRect(20, 40, 560, 120), Qt::AlignCenter | Qt::TextWordWrap, title);
  return image;
}

// Code page 437 text of an exercise file as Unicode: ASCII, the Spanish letters and a few signs.
QString FromCp437(const QByteArray& bytes) {
  static const struct {
    unsigned char byte;
    const char* utf8;
  } kLetters[] = {{160, "á"}, {130, "é"}, {161, "í"}, {162, "ó"}, {163, "ú"}, {164, "ñ"},
                  {165, "Ñ"}, {129, "ü"}, {154, "Ü"}, {144, "É"}, {181, "Á"}, {214, "Í"},
                  {224, "Ó"}, {233, "Ú"}, {168, "¿"}, {173, "¡"}};
  QString text;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    if (byte < 128) {
      text += QChar(byte);
      continue;
    }
    QString letter = "?";
    for (const auto& entry : kLetters) {
      if (entry.byte == byte) letter = QString::fromUtf8(entry.utf8);
    }
    text += letter;
  }
  return text;
}

struct Exercise {
  QStringList text;     // page text without colour markup
  QStringList answers;  // correct answers
};

// The text lines (markup removed) and the correct answers of an exercise file; question blocks
// are skipped as the runner skips them.
Exercise ReadExercise(const QString& path) {
  Exercise exercise;
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return exercise;
  QByteArray bytes = file.readAll();
  bytes.replace("\r\n", "\n").replace('\r', '\n');
  if (bytes.endsWith('\n')) bytes.chop(1);
  QList<QByteArray> lines = bytes.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (!line.startsWith('@')) {
      QString shown;
      QString text = FromCp437(line);
      for (qsizetype j = 0; j < text.size(); ++j) {
        if (text[j] == '<') {
          ++j;
        } else if (text[j] != '>') {
          shown += text[j];
        }
      }
      exercise.text << shown;
      continue;
    }
    exercise.answers << FromCp437(line.mid(1)).trimmed();
    while (++i < lines.size() && lines[i].trimmed() != "@") {
    }
    // The general comment: a first "#" with no comment before it is the two-"#" empty form.
    bool written = false;
    while (++i < lines.size()) {
      QByteArray last = lines[i];
      if (last.trimmed() != "#") {
        written = true;
      } else {
        if (!written && i + 1 < lines.size()) last = lines[++i];
        written = false;
      }
      if (last.trimmed().endsWith('#')) break;
    }
  }
  return exercise;
}

QString Title(const Exercise& exercise, const QString& path) {
  for (const QString& line : exercise.text) {
    if (!line.trimmed().isEmpty()) return line.trimmed();
  }
  return QFileInfo(path).baseName();
}

bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

QString Html(const QString& title, const QString& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title.toHtmlEscaped() +
         "</title></head>\n<body style=\"font-family: sans-serif; max-width: 50em; margin: auto\">\n" +
         body + "</body></html>\n";
}

QString ExercisePage(const QString& path) {
  Exercise exercise = ReadExercise(path);
  QString title = Title(exercise, path);
  QString picture = QFileInfo(path).completeBaseName().section('.', 0, 0) + ".PNG";
  QString body = "<h1>" + title.toHtmlEscaped() + "</h1>\n<p><img src=\"" + picture +
                 "\" alt=\"\"></p>\n<pre>";
  for (const QString& line : exercise.text) body += line.toHtmlEscaped() + "\n";
  body += "</pre>\n";
  return Html(title, body);
}

QString VocabularyPage(const QStringList& paths) {
  QSet<QString> seen;
  QStringList words;
  for (const QString& path : paths) {
    for (const QString& answer : ReadExercise(path).answers) {
      QString plain = answer;
      for (QChar& c : plain) {
        if (!c.isLetter() && c != '\'') c = ' ';
      }
      for (const QString& word : plain.split(' ', Qt::SkipEmptyParts)) {
        QString key = word.toLower();
        if (!seen.contains(key)) {
          seen.insert(key);
          words << key;
        }
      }
    }
  }
  std::sort(words.begin(), words.end());
  QString body = "<h1>Vocabulary</h1>\n<ul>\n";
  for (const QString& word : words) body += "<li>" + word.toHtmlEscaped() + "</li>\n";
  body += "</ul>\n";
  return Html("Vocabulary", body);
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: picture_maker KIND OUTPUT.PNG [TITLE]\n");
    return 2;
  }
  // Drawing needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  int qt_argc = 1;
  QGuiApplication app(qt_argc, argv);
  const char* kind = argv[1];
  QImage image;
  if (std::strcmp(kind, "nopic") == 0) {
    image = Notice("No picture", "This exercise has no picture.");
  } else if (std::strcmp(kind, "nohtm") == 0) {
    image = Notice("No page", "This exercise has no page.");
  } else if (std::strcmp(kind, "novocab") == 0) {
    image = Notice("No vocabulary", "This exercise folder has no vocabulary page.");
  } else if (std::strcmp(kind, "phonemes") == 0) {
    image = Phonemes();
  } else if (std::strcmp(kind, "soundmap") == 0) {
    image = SoundMap();
  } else if (std::strcmp(kind, "exercise") == 0 && argc >= 4) {
    QString path = QString::fromLocal8Bit(argv[3]);
    image = ExercisePicture(Title(ReadExercise(path), path));
  } else if (std::strcmp(kind, "page") == 0 && argc >= 4) {
    return WriteText(QString::fromLocal8Bit(argv[2]), ExercisePage(QString::fromLocal8Bit(argv[3])))
               ? 0
               : 1;
  } else if (std::strcmp(kind, "vocab") == 0) {
    QStringList paths;
    for (int i = 3; i < argc; ++i) paths << QString::fromLocal8Bit(argv[i]);
    return WriteText(QString::fromLocal8Bit(argv[2]), VocabularyPage(paths)) ? 0 : 1;
  } else {
    std::fprintf(stderr, "picture_maker: unknown picture kind %s\n", kind);
    return 2;
  }
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "picture_maker: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
