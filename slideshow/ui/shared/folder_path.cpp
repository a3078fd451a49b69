/*
 * Appends a slash to a folder name unless it already ends with one.
 */
#include "slideshow/ui/shared/folder_path.h"

QString WithTrailingSlash(QString folder) {
  if (!folder.endsWith(u'/')) folder += u'/';
  return folder;
}
