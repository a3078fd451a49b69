// The exercise runner's state: created afresh for every exercise run and shared by the runner's
// steps (preparation, page drawing, key loop, answer check, diagnosis, comment display).
// Arrays are 1-based as the exercise files number their lines and questions; element 0 is unused.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

// The work files of one exercise run (written by the preparation and read by the runner's steps)
// and the record of the give-up switch: TextWorkFile() and the others.
#include "exercise/shared_folder.h"

struct RunnerState {
  std::vector<std::string> TextLines{""};       // 1..TextLineCount, 80-character lines
  int16_t TextLineCount = 0;
  std::vector<std::string> CorrectAnswers{""};  // 1..QuestionCount
  int16_t QuestionCount = 0;
  std::vector<int16_t> QuestionStatus{0};       // 0 unanswered, -1 right, -2 given up, -3 tried
  int16_t Score = 0;
  int16_t FirstTryCount = 0;
  int16_t WrongFlag = 0;
  std::string DiagnosisMessage;
  std::string GiveUpSwitch = "On";
  int16_t CurrentQuestion = 0;
  int16_t TopLine = 1;
  int16_t HighlightColour = 0;
  std::string PictureName;
  std::string StartTime;
  std::string PercentageText;
  std::string AnswerLine;
  std::string LastKey;
  std::string PendingKey;
  int16_t EditCursor = 0;
  int16_t ExitRequested = 0;
  std::string GivenAnswer;  // the normalised answer of the answer check
};
