// A stand-in for the file dialogs: it answers at once with the answers a test
// queued, and remembers every request it was shown.
#pragma once

#include <deque>
#include <vector>

#include "widgets/FileDialogs.h"

namespace kestrova::reportuitest {

class RecordingFileDialogs : public FileDialogs {
 public:
  std::deque<FileDialogAnswer> answers;
  std::vector<FileDialogRequest> asked;

  // A confirmed choice, with the filter the operator left selected.
  void Choose(const QString& fullName, int filterIndex = 1) {
    answers.push_back({fullName, filterIndex});
  }
  void Cancel(int filterIndex = 1) { answers.push_back({std::nullopt, filterIndex}); }

  FileDialogAnswer Ask(QWidget*, const FileDialogRequest& request) override {
    asked.push_back(request);
    if (answers.empty()) return {std::nullopt, request.filterIndex};
    FileDialogAnswer answer = answers.front();
    answers.pop_front();
    return answer;
  }
};

}  // namespace kestrova::reportuitest
