#include "slideshow/core/picture_list_thumbnail.h"

#include "slideshow/core/picture.h"
#include "slideshow/core/picture_messages.h"

namespace picture_list_thumbnail {

result make(const request& wanted) {
  result made;
  picture_messages::capture messages;
  class_picture holder(wanted.library_folder);
  holder.set_thumbnail_mode(true);
  holder.set_exif_rotate(wanted.exif_rotate);
  // A picture that cannot be read still gets its (empty) cell; the holder says why.
  holder.load(wanted.path);
  holder.set_thumbnail_box(wanted.cell_width, wanted.cell_height, wanted.back, wanted.frame);
  holder.fit_thumbnail(made.cell, made.width, made.height);
  made.messages = messages.take();
  return made;
}

}  // namespace picture_list_thumbnail
