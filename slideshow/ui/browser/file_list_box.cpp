#include "slideshow/ui/browser/file_list_box.h"

#include <QDir>
#include <QFileInfo>

#include <algorithm>

TFileListBox::TFileListBox(QWidget* parent) : QListWidget(parent) {
  setObjectName(QStringLiteral("FlbBack"));
  setSelectionMode(QAbstractItemView::SingleSelection);
  setFocusPolicy(Qt::NoFocus);
}

QStringList TFileListBox::MatchingFiles(const QString& folder, const QString& mask) {
  if (folder.isEmpty()) return {};
  QStringList patterns = mask.split(u';', Qt::SkipEmptyParts);
  QDir dir(folder);
  // Without QDir::CaseSensitive the patterns match any case, as the mask is meant.
  QStringList names = dir.entryList(patterns, QDir::Files, QDir::NoSort);
  std::sort(names.begin(), names.end(), [](const QString& a, const QString& b) {
    int c = QString::compare(a, b, Qt::CaseInsensitive);
    return c != 0 ? c < 0 : QString::compare(a, b, Qt::CaseSensitive) < 0;
  });
  return names;
}

void TFileListBox::Fill(const QString& selectName) {
  entries_ = MatchingFiles(directory_, mask_);
  clear();
  addItems(entries_);
  selected_ = selectName.isEmpty() ? -1 : static_cast<int>(entries_.indexOf(selectName));
  if (selected_ >= 0) setCurrentRow(selected_);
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
  if (path.isEmpty() || !info.exists()) return false;
  if (info.isDir()) {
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
  QString dir = directory_;
  if (!dir.endsWith(u'/')) dir += u'/';
  return dir + entries_[selected_];
}

void TFileListBox::Reread() {
  Fill(selected_ >= 0 ? entries_.value(selected_) : QString());
  Change();
}
