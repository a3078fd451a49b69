// The slideshow appended to an executable, as the viewing windows show it: the names its pictures
// are listed under, and the private copies of its pictures and music that the picture windows and
// the player read.
#pragma once

#include <QString>
#include <QVariant>

#include <string>

#include "slideshow/core/table.h"
#include "slideshow/ui/shared/picture_list_item.h"

namespace appended_show {

// The list items' role holding an item's row in the show's table (the browser fills it).
constexpr int kShowRowRole = ::kShowRowRole;

// A private folder of this run (mode 0700) for pictures and music taken out of the appended
// slideshow (ends with "/"); made on first use, removed with its content at the end of the run.
// Empty when it cannot be made.
QString TakenOutFolder();

// Writes the picture of a list item out of the show into TakenOutFolder(): the row the item
// holds (storedRow), else the index-th picture row. Its path, or empty text when it has no bytes.
QString TakeOutPicture(slideshow::class_table& show, const QVariant& storedRow, int index);

// Writes the show's music into TakenOutFolder(); its path, or empty text when the show has no
// music. A music row without bytes still leaves the (empty) file, which the player then fails to
// play: the show goes on silently.
QString TakeOutMusic(slideshow::class_table& show);

// A name stored in the show as the list shows it.
QString StoredNameText(const std::string& stored);

}  // namespace appended_show
