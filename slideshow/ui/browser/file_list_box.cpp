#include "slideshow/ui/browser/file_list_box.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

#include <algorithm>
#include <utility>
#include <vector>

#include "slideshow/core/native_file_name.h"
#include "slideshow/ui/shared/folder_path.h"

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("FlbBack"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFocusPolicy(Qt::NoFocus);
}

QStringList TFileListBox::MatchingFiles(const QString& folder, const QString& mask) {
  if (folder.isEmpty()) return {};
  // The mask's patterns, in any case, as one expression: a folder of thousands of files is
  // matched once per name, not once per pattern and name.
  QStringList alternatives;
  for (const QString& pattern : mask.split(u';', Qt::SkipEmptyParts))
    alternatives << QRegularExpression::wildcardToRegularExpression(pattern, QRegularExpression::UnanchoredWildcardConversion);
  if (alternatives.isEmpty()) return {};
  const QRegularExpression matcher(QStringLiteral("\\A(?:%1)\\z").arg(alternatives.join(u'|')),
                                   QRegularExpression::CaseInsensitiveOption);
  QStringList names;
  // Hidden files stay out, as the box has always listed them. Read with the names' own bytes,
  // so a name in an 8-bit code page still names its file; such a name is matched as it is shown
  // (the expression engine takes no kept byte).
  for (const QString& name : native_file_name::Entries(folder, native_file_name::Kind::files))
    if (matcher.match(native_file_name::Displayed(name)).hasMatch()) names << name;
  // Alphabetical without regard to case, names that differ only in case in code order. The
  // folded names are made once, not at every comparison.
  std::vector<std::pair<QString, QString>> keyed;
  keyed.reserve(names.size());
  for (QString& name : names) keyed.emplace_back(name.toCaseFolded(), std::move(name));
  std::sort(keyed.begin(), keyed.end());
  names.clear();
  for (auto& [folded, name] : keyed) names << std::move(name);
  return names;
}

void TFileListBox::Fill(const QString& selectName) {
  entries_ = MatchingFiles(directory_, mask_);
  selected_ = selectName.isEmpty() ? -1 : static_cast<int>(entries_.indexOf(selectName));
  // The box lies under the picture list and is not seen: its rows are made only if it is shown.
  clear();
  if (isVisible()) ShowEntries();
}

void TFileListBox::ShowEntries() {
  if (count() == entries_.size()) return;
  clear();
  addItems(entries_);
  if (selected_ >= 0) setCurrentRow(selected_);
}

void TFileListBox::showEvent(QShowEvent* event) {
  ShowEntries();
  QListWidget::showEvent(event);
}

void TFileListBox::Change() {
  if (OnChange) OnChange();
}

void TFileListBox::SetMask(const QString& mask) {
  if (mask == mask_) return;
  mask_ = mask;
  if (directory_.isEmpty()) return;
  Fill(selected_ >= 0 ? entries_.value(selected_) : QString());
  Change();
}

bool TFileListBox::SetFileName(const QString& path) {
  QFileInfo info(path);
  // Asked with the name's own bytes: a folder named in an 8-bit code page is one too.
  const native_file_name::Facts facts = native_file_name::Stat(path);
  if (path.isEmpty() || !(facts.isFile || facts.isFolder || info.exists())) return false;
  if (facts.isFolder) {
    directory_ = path;
    Fill(QString());
  } else {
    directory_ = info.absolutePath();
    Fill(info.fileName());
  }
  Change();
  return true;
}

QString TFileListBox::FileName() const {
  if (selected_ < 0 || selected_ >= entries_.size()) return QString();
  return WithTrailingSlash(directory_) + entries_[selected_];
}

void TFileListBox::Reread() {
  Fill(selected_ >= 0 ? entries_.value(selected_) : QString());
  Change();
}
