// File dialogs' filters as the language files write them: "description|patterns", repeated, the
// patterns joined by ";" ("Pictures|*.BMP;*.GIF|All|*.*").
#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>

class QFileDialog;

namespace tavrolin {

// Qt's name filters for such a filter: "Pictures (*.BMP *.bmp *.GIF *.gif)". Each pattern comes
// as written and, where that differs, in lower case: the filters are written in upper case for
// systems that ignore a name's case, and here "photo.jpg" must match as well as "PHOTO.JPG". A
// description without patterns after it is left out.
QStringList DialogNameFilters(const QString& filter);

// A dialog's filter (and, when one is given, its default suffix) for one use: set when made, and
// put back when it goes, whether the dialog was confirmed or not: to the filters the dialog had,
// or to `after` when that is given.
class TFilterForOneUse {
 public:
  TFilterForOneUse(QFileDialog* dialog, const QString& filter, const QString& suffix = QString(),
                   const QString& after = QString());
  ~TFilterForOneUse();
  TFilterForOneUse(const TFilterForOneUse&) = delete;
  TFilterForOneUse& operator=(const TFilterForOneUse&) = delete;

  // The name filters set for this use.
  const QStringList& Filters() const { return filters_; }

 private:
  QPointer<QFileDialog> dialog_;
  QStringList filters_;
  QStringList previous_;
  QString previous_suffix_;
  bool suffix_set_;
};

}  // namespace tavrolin
