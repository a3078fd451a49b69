// Draws the pictures the exercise runner shows in the browser: the replacement pictures for a
// missing picture, page or vocabulary page, the chart of the English phonemes, the phonetic chart
// and the pictures of the bundled exercises that offer one. Run at build time:
//   picture_maker nopic|nohtm|novocab|phonemes|soundmap OUTPUT.PNG
//   picture_maker exercise OUTPUT.PNG EXERCISE.TUT   (the picture drawn for that exercise)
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

// The four colours every picture shares: kPaper fills each canvas, kInk draws frames and most
// text, kAccent draws labels and marks, and kFaint draws grid and guide lines.
const QColor kPaper(250, 248, 240);
const QColor kInk(30, 30, 60);
const QColor kAccent(170, 40, 40);
const QColor kFaint(200, 205, 220);

// The size is set in pixels rather than points, so text keeps its size relative to the fixed pixel
// layouts below whatever resolution the offscreen platform reports.
QFont Font(int pixels, bool bold = false) {
  QFont font("DejaVu Sans");
  font.setPixelSize(pixels);
  font.setBold(bold);
  return font;
}

// RGB32 carries no alpha, so every saved PNG is opaque and starts as plain paper.
QImage Canvas(int width, int height) {
  QImage image(width, height, QImage::Format_RGB32);
  image.fill(kPaper);
  return image;
}

// The border sits 8 pixels inside each edge, so it scales with any canvas size.
void Frame(QPainter& painter, const QImage& image) {
  painter.setPen(QPen(kInk, 4));
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(8, 8, image.width() - 16, image.height() - 16);
}

// The 640 by 360 layout stacks the crossed frame (y 40 to 150), the bold title (y 170 to 230) and
// the wrapped explanation (y 240 to 320) in that order.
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

// Both strings are UTF-8 and are turned into text with QString::fromUtf8 where drawn, so IPA
// symbols survive only if this source stays UTF-8.
struct Phoneme {
  const char* symbol;
  const char* word;
};

// Cells fill row by row, `columns` to a row, in 150 by 62 slots starting 14 pixels under the
// title's baseline. For example, item 7 of a six-column group sits in column 1 of row 1, at x =
// left + 150 and y = top + 14 + 62.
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

// The counts passed to PhonemeGroup must equal the array lengths (12, 8 and 24), since the group
// indexes by count alone.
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
  // With six columns, 12 vowels take two rows ending near y 250, 8 diphthongs take two rows from
  // 290, and 24 consonants take four rows ending at y 714, inside the 760 pixel canvas.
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
  // Only the shape is outlined: NoBrush from Frame is still the brush here.
  painter.setPen(QPen(kInk, 3));
  painter.drawPolygon(QPolygonF({close_front, close_back, open_back, open_front}));
  painter.setPen(QPen(kFaint, 2));
  // The close-mid and open-mid lines divide the height from 140 to 420 into thirds (233 and 327),
  // and they start on the slanted front edge: at y 233 that edge is at 170 + 130 × 93/280, about
  // 213.
  painter.drawLine(QPointF(213, 233), QPointF(520, 233));
  painter.drawLine(QPointF(257, 327), QPointF(520, 327));
  // The central line joins the midpoints of the top edge (170 to 520 gives 345) and the bottom
  // edge (300 to 520 gives 410).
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
    // A point passed to drawText is the baseline, so adding 20 puts the glyph below the listed
    // point rather than above it.
    painter.drawText(QPointF(v.x, v.y + 20), QString::fromUtf8(v.symbol));
  }

  // Consonants: rows by manner, columns by place.
  const char* places[] = {"bilabial", "labio-\ndental", "dental", "alveolar", "post-\nalveolar",
                          "palatal", "velar", "glottal"};
  const char* manners[] = {"plosive", "affricate", "fricative", "nasal", "approximant"};
  // Indexed [manner][place] in the order of the two arrays; an empty string leaves the cell blank
  // but its box is still drawn.
  const char* cells[5][8] = {
      {"p b", "", "", "t d", "", "", "k ɡ", ""},
      {"", "", "", "", "tʃ dʒ", "", "", ""},
      {"", "f v", "θ ð", "s z", "ʃ ʒ", "", "", "h"},
      {"m", "", "", "n", "", "", "ŋ", ""},
      {"w", "", "", "l", "r", "j", "", ""},
  };
  // Eight 100 pixel columns from x 150 end at 950, and five 64 pixel rows under the 48 pixel
  // header end at y 868, inside the 1000 by 900 canvas.
  const int left = 150, top = 500, width = 100, height = 64;
  painter.setFont(Font(14, true));
  painter.setPen(kAccent);
  for (int c = 0; c < 8; ++c) {
    // The "\n" in a place name splits it over two lines, which the 44 pixel high header box is
    // sized for.
    painter.drawText(QRect(left + c * width, top, width, 44), Qt::AlignCenter,
                     QString::fromUtf8(places[c]));
  }
  for (int r = 0; r < 5; ++r) {
    painter.setPen(kAccent);
    painter.setFont(Font(14, true));
    // Manner labels are right-aligned in the strip from x 20 to 124, just left of the first
    // column.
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

// A rounded box with a word or rule in it.
void Card(QPainter& painter, const QRectF& box, const QColor& fill, const QString& text,
          int pixels, bool bold = true) {
  // The pen is reset to ink after the outline, so the caller keeps drawing in ink after a card.
  painter.setPen(QPen(kInk, 2));
  painter.setBrush(fill);
  painter.drawRoundedRect(box, 10, 10);
  painter.setPen(kInk);
  painter.setFont(Font(pixels, bold));
  painter.drawText(box, Qt::AlignCenter | Qt::TextWordWrap, text);
}

// The head is always built 14 pixels to the left of `to`, so it points the right way only on
// arrows drawn left to right.
void Arrow(QPainter& painter, QPointF from, QPointF to) {
  painter.setPen(QPen(kAccent, 4));
  painter.drawLine(from, to);
  const QPointF back = to - QPointF(14, 0);
  painter.setBrush(kAccent);
  painter.drawPolygon(QPolygonF({to, back + QPointF(0, -8), back + QPointF(0, 8)}));
}

void Heading(QPainter& painter, const QImage& image, const QString& text) {
  painter.setPen(kInk);
  painter.setFont(Font(30, true));
  painter.drawText(QRect(0, 22, image.width(), 44), Qt::AlignCenter, text);
}

// One row of the verb pictures: the base form, an arrow and the form asked for.
void VerbRow(QPainter& painter, int top, const QString& base, const QString& form,
             const QString& note) {
  // Fixed columns: base card 40 to 240, arrow 250 to 330, form card 340 to 580 and the wrapped
  // note 600 to 970. The row is 54 pixels high from `top`.
  const QColor base_fill(225, 232, 245), form_fill(250, 225, 200);
  Card(painter, QRectF(40, top, 200, 54), base_fill, base, 26);
  Arrow(painter, QPointF(250, top + 27), QPointF(330, top + 27));
  Card(painter, QRectF(340, top, 240, 54), form_fill, form, 26);
  painter.setPen(kInk);
  painter.setFont(Font(19));
  painter.drawText(QRectF(600, top, 370, 54), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextWordWrap,
                   note);
}

// The third person singular: the endings the questions need, each with its own example.
QImage VerbsPicture() {
  QImage image = Canvas(1000, 620);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  Heading(painter, image, "he / she / it  +  -s");
  // Rows step by 75 pixels from 90, so each 54 pixel row has a 21 pixel gap before the next.
  VerbRow(painter, 90, "work", "she works", "most verbs: + s");
  VerbRow(painter, 165, "watch", "he watches", "-ch, -sh, -s, -x, -o: + es");
  VerbRow(painter, 240, "cry", "it cries", "consonant + y: y becomes ies");
  VerbRow(painter, 315, "play", "she plays", "vowel + y: + s");
  VerbRow(painter, 390, "have", "he has", "irregular");
  // I, you, we, they: the verb stays as it is.
  painter.setPen(QPen(kFaint, 2));
  // The rule at y 468 falls between the row ending at 444 and the one starting at 490, setting the
  // plural persons apart.
  painter.drawLine(40, 468, 960, 468);
  VerbRow(painter, 490, "live", "they live", "I, you, we, they: no -s");
  painter.setPen(kInk);
  painter.setFont(Font(18));
  painter.drawText(QRect(40, 560, 920, 40), Qt::AlignCenter,
                   "my sister = she     Tom = he     the baby = it     my parents = they");
  return image;
}

// The past simple: the irregular forms the questions need, and did not + the base form.
QImage PastPicture() {
  // Uses the same 1000 by 620 layout and row steps as VerbsPicture.
  QImage image = Canvas(1000, 620);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  Heading(painter, image, "Past simple: irregular verbs");
  VerbRow(painter, 90, "go", "went", "Yesterday we went ...");
  VerbRow(painter, 165, "see", "saw", "I saw a film.");
  VerbRow(painter, 240, "buy", "bought", "She bought a car.");
  VerbRow(painter, 315, "eat", "ate", "We ate fish.");
  VerbRow(painter, 390, "work", "worked", "regular verbs: + ed");
  painter.setPen(QPen(kFaint, 2));
  painter.drawLine(40, 468, 960, 468);
  // The negative keeps the base form after didn't.
  const QColor neg(235, 225, 245);
  Card(painter, QRectF(40, 490, 300, 54), neg, "didn't + eat", 26);
  Card(painter, QRectF(360, 490, 300, 54), neg, "did not + eat", 26);
  painter.setPen(kAccent);
  painter.setFont(Font(22, true));
  // The cross sign is UTF-8 and needs fromUtf8, unlike the ASCII texts passed directly.
  painter.drawText(QRectF(680, 490, 290, 54), Qt::AlignVCenter | Qt::AlignLeft,
                   QString::fromUtf8("not: didn't ate ✗"));
  return image;
}

// A / an: four things drawn with the sound their word starts with.
QImage ArticlesPicture() {
  // Four 230 pixel columns, 10 apart from x 25, end at 975. Each column has a drawing centred at y
  // 230 and a caption box from y 380 to 510.
  QImage image = Canvas(1000, 560);
  QPainter painter(&image);
  painter.setRenderHint(QPainter::Antialiasing);
  Frame(painter, image);
  Heading(painter, image, "a or an? Listen to the first sound");
  const int width = 230;
  // The card is drawn with no text only for its box and colour. Since Card leaves the pen in ink,
  // the words are drawn in ink and the sound line in accent for vowel sounds.
  auto caption = [&](int column, const QString& words, const QString& sound, bool vowel) {
    const QRectF box(25 + column * (width + 10), 380, width, 130);
    Card(painter, box, vowel ? QColor(250, 225, 200) : QColor(225, 232, 245), QString(), 26);
    painter.setFont(Font(28, true));
    painter.drawText(QRectF(box.left(), box.top() + 18, box.width(), 44), Qt::AlignCenter, words);
    painter.setPen(vowel ? kAccent : kInk);
    painter.setFont(Font(17, true));
    painter.drawText(QRectF(box.left(), box.bottom() - 50, box.width(), 34), Qt::AlignCenter,
                     sound);
  };
  // Column centres come out at x 140, 380, 620 and 860.
  auto centre = [&](int column) { return QPointF(25 + column * (width + 10) + width / 2.0, 230); };
  // An orange.
  QPointF c = centre(0);
  painter.setPen(QPen(QColor(180, 90, 0), 3));
  painter.setBrush(QColor(245, 150, 30));
  painter.drawEllipse(c, 80, 80);
  painter.setBrush(QColor(60, 140, 60));
  // The leaf sits above the fruit's top (c.y − 80), slightly right of centre.
  painter.drawEllipse(QRectF(c.x() - 5, c.y() - 105, 40, 22));
  caption(0, "an orange", QString::fromUtf8("/ɒ/ vowel sound"), true);
  // An engineer: a safety helmet over a face.
  c = centre(1);
  painter.setPen(QPen(kInk, 3));
  painter.setBrush(QColor(250, 220, 180));
  painter.drawEllipse(c + QPointF(0, 20), 60, 70);
  painter.setBrush(QColor(250, 200, 40));
  // Angles are in sixteenths of a degree: 0 to 180 degrees is the upper half circle, the helmet's
  // dome, with the brim drawn under it.
  painter.drawChord(QRectF(c.x() - 75, c.y() - 90, 150, 150), 0, 180 * 16);
  painter.drawRect(QRectF(c.x() - 90, c.y() - 18, 180, 14));
  painter.setBrush(kInk);
  painter.drawEllipse(c + QPointF(-22, 20), 6, 6);
  painter.drawEllipse(c + QPointF(22, 20), 6, 6);
  painter.setBrush(Qt::NoBrush);
  // The arc from 200 to 340 degrees is the lower part of the ellipse: a smile under the eyes.
  painter.drawArc(QRectF(c.x() - 25, c.y() + 30, 50, 30), 200 * 16, 140 * 16);
  caption(1, "an engineer", QString::fromUtf8("/e/ vowel sound"), true);
  // An hour: a clock face (the h is not heard).
  c = centre(2);
  painter.setPen(QPen(kInk, 4));
  painter.setBrush(Qt::white);
  painter.drawEllipse(c, 85, 85);
  // save and restore undo each tick's translate and rotate, so every tick turns 30 degrees from
  // the centre, not from the last tick.
  for (int i = 0; i < 12; ++i) {
    painter.save();
    painter.translate(c);
    painter.rotate(i * 30);
    painter.drawLine(QPointF(0, -75), QPointF(0, -65));
    painter.restore();
  }
  painter.drawLine(c, c + QPointF(0, -60));
  painter.setPen(QPen(kAccent, 4));
  painter.drawLine(c, c + QPointF(45, 0));
  caption(2, "an hour", QString::fromUtf8("/aʊ/ the h is silent"), true);
  // A university: a building with columns.
  c = centre(3);
  painter.setPen(QPen(kInk, 3));
  painter.setBrush(QColor(220, 215, 200));
  // The roof triangle spans the same 190 pixel width as the beam under it.
  painter.drawPolygon(QPolygonF({c + QPointF(-95, -40), c + QPointF(0, -100),
                                 c + QPointF(95, -40)}));
  painter.drawRect(QRectF(c.x() - 95, c.y() - 40, 190, 16));
  // Columns 38 apart and 18 wide run from x − 85 to x + 85, centred under the beam.
  for (int i = 0; i < 5; ++i) painter.drawRect(QRectF(c.x() - 85 + i * 38, c.y() - 24, 18, 90));
  painter.drawRect(QRectF(c.x() - 100, c.y() + 66, 200, 16));
  caption(3, "a university", QString::fromUtf8("/juː/ consonant sound"), false);
  return image;
}

// The picture of a bundled exercise, by its base name; a null image when there is none.
QImage ExercisePicture(const QString& base_name) {
  // Matched exactly and case-sensitively, so main's base name (for example "VERBS01" from
  // "VERBS01.TUT") must be in capitals to get a picture.
  if (base_name == "VERBS01") return VerbsPicture();
  if (base_name == "PAST01") return PastPicture();
  if (base_name == "ARTIC01") return ArticlesPicture();
  return QImage();
}

// Code page 437 text of an exercise file as Unicode: ASCII, the Spanish letters and a few signs.
QString FromCp437(const QByteArray& bytes) {
  // Each byte is listed once, so at most one entry matches.
  static const struct {
    unsigned char byte;
    const char* utf8;
  } kLetters[] = {{160, "á"}, {130, "é"}, {161, "í"}, {162, "ó"}, {163, "ú"}, {164, "ñ"},
                  {165, "Ñ"}, {129, "ü"}, {154, "Ü"}, {144, "É"}, {181, "Á"}, {214, "Í"},
                  {224, "Ó"}, {233, "Ú"}, {168, "¿"}, {173, "¡"}};
  QString text;
  for (char c : bytes) {
    auto byte = static_cast<unsigned char>(c);
    // Bytes below 128 are taken as ASCII unchanged.
    if (byte < 128) {
      text += QChar(byte);
      continue;
    }
    // A high byte missing from the table becomes "?", so every byte still gives one character.
    QString letter = "?";
    for (const auto& entry : kLetters) {
      if (entry.byte == byte) letter = QString::fromUtf8(entry.utf8);
    }
    text += letter;
  }
  return text;
}

// Both lists keep the order of the lines in the file.
struct Exercise {
  QStringList text;     // page text without colour markup
  QStringList answers;  // correct answers
};

// The text lines (markup removed) and the correct answers of an exercise file; question blocks
// are skipped as the runner skips them.
Exercise ReadExercise(const QString& path) {
  Exercise exercise;
  QFile file(path);
  // A file that cannot be opened gives empty lists. Title then falls back to the file name, and
  // the vocabulary gets nothing from it.
  if (!file.open(QIODevice::ReadOnly)) return exercise;
  QByteArray bytes = file.readAll();
  // Line ends are normalised and a final one is dropped, so the split gives no empty last line.
  bytes.replace("\r\n", "\n").replace('\r', '\n');
  if (bytes.endsWith('\n')) bytes.chop(1);
  QList<QByteArray> lines = bytes.split('\n');
  for (qsizetype i = 0; i < lines.size(); ++i) {
    const QByteArray& line = lines[i];
    if (!line.startsWith('@')) {
      QString shown;
      QString text = FromCp437(line);
      // A "<" drops itself and the character after it; a lone ">" is dropped too.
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
    // A line starting with "@" opens a question block: the rest of that line, trimmed, is the
    // correct answer, and none of the block's lines are page text.
    exercise.answers << FromCp437(line.mid(1)).trimmed();
    // The block's lines up to a line holding only "@" are skipped.
    while (++i < lines.size() && lines[i].trimmed() != "@") {
    }
    // The general comment: a first "#" with no comment before it is the two-"#" empty form.
    bool written = false;
    // The comment ends at the first line ending in "#". A "#" line met before any other comment
    // line pulls in the next line as the one tested, so "#" followed by "#" ends after both. On
    // leaving, i is on the last line read, and the outer loop steps past it.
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

// The first non-blank text line, trimmed; otherwise the file's name up to its first dot.
QString Title(const Exercise& exercise, const QString& path) {
  for (const QString& line : exercise.text) {
    if (!line.trimmed().isEmpty()) return line.trimmed();
  }
  return QFileInfo(path).baseName();
}

// The file is truncated and written as UTF-8. Success means only that write reported no error.
bool WriteText(const QString& path, const QString& text) {
  QFile file(path);
  if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
  return file.write(text.toUtf8()) >= 0;
}

// Only the title is escaped here; the body goes in as given, so callers escape their own text. The
// declared utf-8 charset matches WriteText's encoding.
QString Html(const QString& title, const QString& body) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>" + title.toHtmlEscaped() +
         "</title></head>\n<body style=\"font-family: sans-serif; max-width: 50em; margin: auto\">\n" +
         body + "</body></html>\n";
}

QString ExercisePage(const QString& path) {
  Exercise exercise = ReadExercise(path);
  QString title = Title(exercise, path);
  // The name is built as main builds it for the exercise picture, and the src is relative, so the
  // page expects the PNG in its own folder.
  QString picture = QFileInfo(path).completeBaseName().section('.', 0, 0) + ".PNG";
  QString body = "<h1>" + title.toHtmlEscaped() + "</h1>\n<p><img src=\"" + picture +
                 "\" alt=\"\"></p>\n<pre>";
  // Lines go in a pre block so the exercise's spacing and line breaks stay as in the file.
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
      // Every character other than a letter or apostrophe becomes a space, so "Don't go!" yields
      // "don't" and "go".
      for (QChar& c : plain) {
        if (!c.isLetter() && c != '\'') c = ' ';
      }
      for (const QString& word : plain.split(' ', Qt::SkipEmptyParts)) {
        QString key = word.toLower();
        // A word is kept once across all files, by its lower-case form.
        if (!seen.contains(key)) {
          seen.insert(key);
          words << key;
        }
      }
    }
  }
  // QString ordering compares UTF-16 code units, so accented letters sort after z. No paths gives
  // an empty list.
  std::sort(words.begin(), words.end());
  QString body = "<h1>Vocabulary</h1>\n<ul>\n";
  for (const QString& word : words) body += "<li>" + word.toHtmlEscaped() + "</li>\n";
  body += "</ul>\n";
  return Html("Vocabulary", body);
}

}  // namespace

// Exit status is 0 on success, 1 when a file cannot be written or no picture exists, and 2 for a
// wrong call.
int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: picture_maker KIND OUTPUT.PNG [TITLE]\n");
    return 2;
  }
  // Drawing needs no display.
  if (std::getenv("QT_QPA_PLATFORM") == nullptr) setenv("QT_QPA_PLATFORM", "offscreen", 1);
  // Qt is given only the program name, so none of the tool's arguments reach Qt's own option
  // handling.
  int qt_argc = 1;
  // The application must exist before any QFont or QPainter work, and after the platform variable
  // is set.
  QGuiApplication app(qt_argc, argv);
  const char* kind = argv[1];
  QImage image;
  // The image kinds leave `image` set and fall through to the shared PNG save at the end; page and
  // vocab return directly.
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
    // Each exercise's picture is drawn for its questions; an exercise without one gets none,
    // so the runner does not offer it.
    const QString base = QFileInfo(QString::fromLocal8Bit(argv[3])).completeBaseName().section('.', 0, 0);
    image = ExercisePicture(base);
    // A failing exercise stops the build here, so no PNG is written.
    if (image.isNull()) {
      std::fprintf(stderr, "picture_maker: no picture is drawn for %s\n", argv[3]);
      return 1;
    }
  } else if (std::strcmp(kind, "page") == 0 && argc >= 4) {
    // Without an exercise file, "page" and "exercise" fall through to the unknown-kind error.
    return WriteText(QString::fromLocal8Bit(argv[2]), ExercisePage(QString::fromLocal8Bit(argv[3])))
               ? 0
               : 1;
  } else if (std::strcmp(kind, "vocab") == 0) {
    // Every argument after the output is an exercise file. With none, an empty vocabulary page is
    // still written.
    QStringList paths;
    for (int i = 3; i < argc; ++i) paths << QString::fromLocal8Bit(argv[i]);
    return WriteText(QString::fromLocal8Bit(argv[2]), VocabularyPage(paths)) ? 0 : 1;
  } else {
    std::fprintf(stderr, "picture_maker: unknown picture kind %s\n", kind);
    return 2;
  }
  // The format is given as PNG, so the output name's extension does not choose it.
  if (!image.save(QString::fromLocal8Bit(argv[2]), "PNG")) {
    std::fprintf(stderr, "picture_maker: cannot write %s\n", argv[2]);
    return 1;
  }
  return 0;
}
