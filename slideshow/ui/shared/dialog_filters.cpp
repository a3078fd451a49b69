/*
 * Turns language-file filter text into Qt name filters. A TFilterForOneUse sets them on a file
 * dialog for its own lifetime. Its destructor restores the dialog's filters, and its default
 * suffix only when a suffix was given.
 */
#include "slideshow/ui/shared/dialog_filters.h"

#include <QFileDialog>

namespace tavrolin {

QStringList DialogNameFilters(const QString& filter) {
  QStringList result;
  const QStringList parts = filter.split('|');
  // Parts are taken in description/pattern pairs; an odd last part has no patterns and is dropped.
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& part : parts[i + 1].split(';', Qt::SkipEmptyParts)) {
      const QString pattern = part.trimmed();
      if (pattern.isEmpty()) continue;
      if (!patterns.contains(pattern)) patterns << pattern;
      if (!patterns.contains(pattern.toLower())) patterns << pattern.toLower();
    }
    result << parts[i] + " (" + patterns.join(' ') + ")";
  }
  return result;
}

TFilterForOneUse::TFilterForOneUse(QFileDialog* dialog, const QString& filter, const QString& suffix,
                                   const QString& after)
    : dialog_(dialog), filters_(DialogNameFilters(filter)), suffix_set_(!suffix.isNull()) {
  if (!dialog_) return;
  previous_ = after.isNull() ? dialog_->nameFilters() : DialogNameFilters(after);
  previous_suffix_ = dialog_->defaultSuffix();
  dialog_->setNameFilters(filters_);
  if (suffix_set_) dialog_->setDefaultSuffix(suffix);
}

TFilterForOneUse::~TFilterForOneUse() {
  // QPointer becomes null once the dialog is destroyed, so a dialog that is already gone is left
  // alone.
  if (!dialog_) return;
  dialog_->setNameFilters(previous_);
  if (suffix_set_) dialog_->setDefaultSuffix(previous_suffix_);
}

}  // namespace tavrolin
