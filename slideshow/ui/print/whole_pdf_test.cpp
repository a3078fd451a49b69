/*
 * Tests IsWholePdf on a PDF that QPdfWriter writes into memory, on cuts of it, and on hand-made
 * files whose startxref offset is right, out of range, misplaced or not a number, or that have the
 * wrong start mark.
 */
#include "slideshow/ui/print/whole_pdf.h"

#include <QBuffer>
#include <QPainter>
#include <QPdfWriter>

#include <gtest/gtest.h>

namespace whole_pdf {
namespace {

QByteArray PrintedPdf() {
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    QPainter painter(&writer);
    painter.fillRect(QRect(0, 0, 500, 300), Qt::red);
  }
  return bytes;
}

bool Whole(QByteArray bytes) {
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::ReadOnly);
  return IsWholePdf(buffer);
}

TEST(WholePdf, APrintedFileIsWholeAndAnyCutOneIsNot) {
  const QByteArray pdf = PrintedPdf();
  ASSERT_GT(pdf.size(), 200);
  EXPECT_TRUE(Whole(pdf));
  EXPECT_TRUE(Whole(pdf + "\r\n"));  // line ends after the end mark
  // Cut 0 fails the start mark, and cutting 3 bytes from the end breaks the "%%EOF" mark.
  for (qsizetype cut : {qsizetype(0), qsizetype(5), pdf.size() / 2, pdf.size() - 30, pdf.size() - 3})
    EXPECT_FALSE(Whole(pdf.left(cut))) << cut;
}

TEST(WholePdf, TheCrossReferenceOffsetMustPointIntoTheFile) {
  const QByteArray body = "%PDF-1.4\n1 0 obj\n<<>>\nendobj\n";
  // The offset where the text after body begins, which is "xref" or "2 0 obj" in the whole cases.
  const QByteArray at = QByteArray::number(body.size());
  struct Case {
    QByteArray bytes;
    bool whole;
  };
  const Case cases[] = {
      {body + "xref\n0 1\ntrailer\n<<>>\nstartxref\n" + at + "\n%%EOF\n", true},
      {body + "2 0 obj\n<</Type/XRef>>\nstartxref\n" + at + "\n%%EOF", true},  // a cross-reference stream
      {body + "xref\n0 1\ntrailer\n<<>>\nstartxref\n99999\n%%EOF\n", false},
      {body + "xref\n0 1\ntrailer\n<<>>\nstartxref\n3\n%%EOF\n", false},  // not where a section starts
      {body + "xref\n0 1\ntrailer\n<<>>\nstartxref\nabc\n%%EOF\n", false},
      {"GIF89a" + body.mid(8) + "xref\nstartxref\n" + at + "\n%%EOF\n", false},
  };
  for (const Case& c : cases) EXPECT_EQ(Whole(c.bytes), c.whole) << c.bytes.toStdString();
}

}  // namespace
}  // namespace whole_pdf
