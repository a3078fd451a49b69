// Whether a file holds a whole PDF as a PDF writer leaves it: the writer can lose its last
// writes without telling (a full disk), and the file is then cut short.
#pragma once

#include <QString>

class QIODevice;

namespace whole_pdf {

// The bytes (an open, seekable device) begin with "%PDF-" and end with "startxref", the offset of
// the cross-reference section and "%%EOF"; that offset lies within them where the section begins
// ("xref", or a cross-reference stream's "N G obj").
bool IsWholePdf(QIODevice& bytes);
bool IsWholePdfFile(const QString& path);

}  // namespace whole_pdf
