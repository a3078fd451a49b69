// The toolbar's pictures: the style's standard icons at the designed 16 × 16. They are decoded
// when the program is built (toolbar_pictures_maker) and kept in the program as pixels, so the
// start reads no icon files, loads no image-format plugins and decodes nothing before the window's
// first paint, which must already show every button with its picture.
#pragma once

#include <QPixmap>
#include <QStyle>
#include <QVector>

namespace toolbar_pictures {

inline constexpr int kSide = 16;

// The standard icons in the order of the toolbar's image indices.
inline constexpr QStyle::StandardPixmap kStandardIcons[] = {
    QStyle::SP_DialogOpenButton,       QStyle::SP_DialogSaveButton, QStyle::SP_ComputerIcon,
    QStyle::SP_FileDialogContentsView, QStyle::SP_MediaPlay,        QStyle::SP_MediaVolume,
    QStyle::SP_ArrowBack,              QStyle::SP_ArrowForward,     QStyle::SP_DialogResetButton,
    QStyle::SP_FileDialogNewFolder,    QStyle::SP_TrashIcon,        QStyle::SP_ArrowUp,
    QStyle::SP_ArrowDown,              QStyle::SP_FileDialogDetailedView, QStyle::SP_MediaSeekForward};

inline constexpr int kCount = int(sizeof(kStandardIcons) / sizeof(kStandardIcons[0]));

// The pictures, kSide × kSide each, in the order of kStandardIcons.
QVector<QPixmap> Pictures();

}  // namespace toolbar_pictures
