// TFileListBox: the picture files of one folder that match a mask, in alphabetical order, with
// one selected file or none. It lies under the picture list (always covered by it); its change
// event rebuilds the picture list.
#pragma once

#include <QListWidget>
#include <QString>
#include <QStringList>

#include <functional>

class TFileListBox : public QListWidget {
 public:
  explicit TFileListBox(QWidget* parent = nullptr);

  // The mask: patterns separated by ";" ("*.JPG;*.PNG;"), matched without regard to case.
  // Setting a different mask reads the folder again and raises the change event.
  void SetMask(const QString& mask);
  QString Mask() const { return mask_; }

  // A folder: the box moves there with no file selected. A file: the box moves to the file's
  // folder and selects it. Either raises the change event. False (and no change) when no such
  // file or folder exists.
  bool SetFileName(const QString& path);
  // The selected file's full path; empty when none is selected.
  QString FileName() const;
  QString Directory() const { return directory_; }
  // Reads the folder again, keeps the selected file when it is still there, and raises the
  // change event.
  void Reread();

  // The file names listed (without folder), in the box's order.
  QStringList Entries() const { return entries_; }

  std::function<void()> OnChange;

  // The names of a folder's files matching a mask, sorted as the box sorts them.
  static QStringList MatchingFiles(const QString& folder, const QString& mask);

 private:
  void Fill(const QString& selectName);
  void Change();
  void ShowEntries();
  void showEvent(QShowEvent* event) override;

  QString mask_;
  QString directory_;
  QStringList entries_;
  int selected_ = -1;
};
