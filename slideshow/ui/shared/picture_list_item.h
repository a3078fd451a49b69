// The picture list's items as every area reads them: the caption is the file name; the eight text
// columns below are kept in the item's data under Qt::UserRole + column.
#pragma once

#include <QString>
#include <Qt>
#include <cstdint>

class QListWidgetItem;

enum ListColumn : int {
  colPath = 0,
  colType = 1,
  colSizeKB = 2,
  colDate = 3,
  colInfoText = 4,
  colMeasurements = 5,
  colDisplayTime = 6,
  colBackColor = 7,
};
// Item data role holding the slideshow table row of an item taken from an appended slideshow:
// the row stays right when items before it leave the list.
constexpr int kShowRowRole = Qt::UserRole + 100;

QString ListSubItem(const QListWidgetItem* item, int column);
void SetListSubItem(QListWidgetItem* item, int column, const QString& text);
// DisplayTime as a number (6000 when not a whole number) and BackColor (0 when not one), of an
// item or of the column's text. Blanks around the number are no part of it; a display time is a
// signed 32-bit number, a colour any 32-bit one, written signed or unsigned. Every reader of the
// two columns goes through these.
int32_t ItemDisplayTime(const QListWidgetItem* item);
uint32_t ItemBackColor(const QListWidgetItem* item);
int32_t DisplayTimeOf(const QString& text);
uint32_t BackColorOf(const QString& text);
