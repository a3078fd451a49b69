// A stand-in for the window that starts the creators, for their tests: a picture list and
// options of its own, a program folder the test chooses, and a record of what the creators told
// it (failures, the loop option set for a screen saver). The creation reads the options once,
// when it starts, as it reads the window's.
#pragma once

#include <QString>
#include <QStringList>

#include <memory>
#include <utility>

#include "slideshow/ui/creators/creators.h"

class TCreatorsHostFake : public TCreatorsHost {
 public:
  // programFolder and settingsFolder end with "/".
  TCreatorsHostFake(QString programFolder, QString settingsFolder) {
    input.program_folder = std::move(programFolder);
    input.settings_folder = std::move(settingsFolder);
    input.time_text = "1000";
  }

  void AddPicture(const QString& path, const QString& displayTime = "6000", const QString& backColor = "0") {
    input.pictures.push_back({path, displayTime, backColor});
  }

  int PictureCount() const override { return static_cast<int>(input.pictures.size()); }
  QString ProgramFolder() const override { return input.program_folder; }
  TCreationInput CreationInput() const override { return input; }
  bool Unattended() const override { return unattended; }
  QString SavingText() const override { return saving_text; }
  QString FileListFilter() const override { return file_list_filter; }
  void ReportFailure(const QString& text) override { failures << text; }
  // As the window does: the loop option is set, and the creation that follows reads it.
  void UseLoop() override {
    input.loop = true;
    ++loops_asked;
  }

  // The list and the options the next creation reads.
  TCreationInput input;
  bool unattended = false;
  QString saving_text = "Saving...";
  QString file_list_filter = "Lumivex file list|*.lvfl";

  // What the creators reported.
  QStringList failures;
  int loops_asked = 0;
};
