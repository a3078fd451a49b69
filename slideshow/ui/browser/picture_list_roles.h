// Where the picture list's items keep what only the list reads: their thumbnail's place and
// the job making it (the columns every area reads are in shared/picture_list_item.h).
#pragma once

#include <Qt>

// Where an item keeps the index of its thumbnail in ImlThumbs (-1: none).
constexpr int kRoleImageIndex = Qt::UserRole + 100;
// Where an item waiting for its thumbnail keeps the job that makes it (absent: none waited for).
constexpr int kRoleThumbJob = Qt::UserRole + 101;
