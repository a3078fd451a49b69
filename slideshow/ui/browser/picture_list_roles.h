// Where the picture list's items keep what only the list reads: their thumbnail's place and
// the job making it (the columns every area reads, and an appended show's row, are in
// shared/picture_list_item.h; these roles lie apart from all of them).
#pragma once

#include <Qt>

#include "slideshow/ui/shared/picture_list_item.h"

// Where an item waiting for its thumbnail keeps the job that makes it (absent: none waited for).
constexpr int kRoleThumbJob = Qt::UserRole + 101;
// Where an item keeps the index of its thumbnail in ImlThumbs (-1: none).
constexpr int kRoleImageIndex = Qt::UserRole + 102;

static_assert(kRoleThumbJob != kShowRowRole && kRoleImageIndex != kShowRowRole,
              "an item's thumbnail would overwrite its row in the appended show's table");
static_assert(kRoleThumbJob > Qt::UserRole + colBackColor && kRoleImageIndex > Qt::UserRole + colBackColor,
              "an item's thumbnail would overwrite one of its columns");
