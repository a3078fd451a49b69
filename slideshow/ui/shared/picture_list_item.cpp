#include "slideshow/ui/shared/picture_list_item.h"

#include <QListWidgetItem>

QString ListSubItem(const QListWidgetItem* item, int column) {
  if (!item) return QString();
  return item->data(Qt::UserRole + column).toString();
}

void SetListSubItem(QListWidgetItem* item, int column, const QString& text) {
  if (item) item->setData(Qt::UserRole + column, text);
}

int32_t DisplayTimeOf(const QString& text) {
  bool ok = false;
  const int v = text.trimmed().toInt(&ok);
  return ok ? v : 6000;
}

uint32_t BackColorOf(const QString& text) {
  bool ok = false;
  const qlonglong v = text.trimmed().toLongLong(&ok);
  return ok ? uint32_t(v) : 0;
}

int32_t ItemDisplayTime(const QListWidgetItem* item) { return DisplayTimeOf(ListSubItem(item, colDisplayTime)); }

uint32_t ItemBackColor(const QListWidgetItem* item) { return BackColorOf(ListSubItem(item, colBackColor)); }
