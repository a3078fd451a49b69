// The picture list's decisions that need no widgets: the texts of an item's columns, the numbers
// read back from them, the Arrange comparison and its stable sort, the moves of selected blocks
// and the order in which dropped names are handled.
#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

#include <cstdint>
#include <functional>
#include <utility>
#include <vector>

namespace picture_list_rules {

// File size / 1024 in the general form with up to 15 significant digits, trailing zeros dropped
// and "." as decimal separator: 12345 bytes give "12.0556640625", 2048 give "2".
QString SizeText(int64_t bytes);

// A last-write time as "yyyy.mm.dd hh:nn:ss" in local time, at the two-second resolution that
// old file systems keep (odd seconds go down to the even second before).
QString DateText(const QDateTime& lastWrite);

// The info-tip format with its "%s" replaced, in order, by the four values ("%%" gives "%"; a
// "%s" beyond the fourth gives nothing). The format comes from a language file, so it is never
// handed to printf.
QString FillHint(const QString& format, const QString& name, const QString& type,
                 const QString& size, const QString& date);

// The file-name part of a path.
QString FileNameOf(const QString& path);

// "768 * 1024" for a picture 1024 wide and 768 high: height first.
QString MeasurementsText(int height, int width);

// The player's interval for a typed display time: read as an item's display time is
// (DisplayTimeOf), and 6000 when that is negative.
int32_t TimerInterval(const QString& text);

// The columns the Arrange comparison looks at.
struct SortKeys {
  QString name;
  QString type;
  QString size;
  QString date;
  QString measurements;
};

// The Arrange order codes: name 1, type 2, size 3, date 4, measurements 6 (negative for
// descending), random 0.
// CompareItems answers 1 when item1 belongs after item2, else 0; for the random order (code 0)
// it passes on what `random3` answers (-1, 0 or 1). Texts compare by character codes with case
// counting, so sizes compare as text ("10.5" before "9.2"). Measurements compare the products of
// the two numbers; an item without measurements compares equal to every other.
int CompareItems(const SortKeys& item1, const SortKeys& item2, int code,
                 const std::function<int()>& random3);

// The new order (old indexes, in new order) of `count` items sorted with a comparison that
// answers 1 when item i belongs after item j. Items answered 0 keep their present order; any
// answers at all (random ones included) give a permutation.
std::vector<int> SortedOrder(int count, const std::function<int(int, int)>& belongsAfter);

// Moving the selected items one place up or down. `selected` holds the selection of each
// position and is updated; the answer is the exchanges (from, to) to make in order, the last
// exchanged position of each being scrolled into view by the caller.
std::vector<std::pair<int, int>> MoveUp(std::vector<bool>& selected);
std::vector<std::pair<int, int>> MoveDown(std::vector<bool>& selected);

// What to do with each dropped name, in the order given.
enum class DropAction { LoadFileList, OpenFolder, AddPicture };
struct DropStep {
  DropAction action;
  QString name;
};
// File lists are loaded, other names added as pictures; the first existing folder is opened and
// ends the plan (later names are ignored).
std::vector<DropStep> PlanDrop(const QStringList& names,
                               const std::function<bool(const QString&)>& isFolder);

// A folder and a name in it joined with one separator, also when the folder ends with one (the
// root "/").
QString JoinFolderEntry(const QString& folder, const QString& entry);

}  // namespace picture_list_rules
