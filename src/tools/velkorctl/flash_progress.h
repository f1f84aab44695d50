// How `firmware flash` talks to the person at the terminal: the question
// before anything is sent, and the progress of the transfer as the update
// flow reports it (status texts in the chosen language and a percentage).
#pragma once

#include <cstdio>
#include <string>
#include <vector>

#include "core/update/update_flow.h"
#include "core/update/update_hooks.h"

namespace velkor::cli {

class FlashProgress : public UpdatePage {
 public:
  enum class Style {
    Bar,    // a terminal: one line redrawn in place
    Lines,  // a pipe or a file: a line per status and per tenth done
    Quiet,  // --json: nothing until the final object
  };
  FlashProgress(Style style, std::FILE* out) : style_(style), out_(out) {}
  ~FlashProgress() override { EndLine(); }
  FlashProgress(const FlashProgress&) = delete;
  FlashProgress& operator=(const FlashProgress&) = delete;

  void ShowStatus(const std::string& element, int textId, const WideText& text) override;
  void SetProgressRange(const std::string& element, int minimum, int maximum) override;
  void SetProgressPosition(const std::string& element, int position) override;
  int ProgressPosition(const std::string& element) const override;
  int ProgressMaximum(const std::string& element) const override;

  // Finishes a bar's line, so that what is printed next starts on its own.
  void EndLine();
  // Whether status `textId` was shown during the transfer.
  bool Reached(int textId) const;

 private:
  // 0..100 of the current range.
  int Percent() const;
  void Draw();

  Style style_;
  std::FILE* out_;
  std::string status_;
  std::vector<int> shown_;
  int minimum_ = 0;
  int maximum_ = 0;
  int position_ = 0;
  int drawn_percent_ = -1;  // what the bar or the last line showed
  // The current status has a progress of its own (a status without one,
  // such as the restart, shows no bar).
  bool progress_shown_ = false;
  bool line_open_ = false;
};

// The flow's questions, asked on the terminal: stdin answers, stderr
// shows the question (stdout stays for the result). With `assumeYes`
// nothing is asked.
class FlashPrompt : public UpdateUi {
 public:
  FlashPrompt(std::string path, bool assumeYes) : path_(std::move(path)), yes_(assumeYes) {}

  // Shown above the question: what is about to happen.
  void SetDetail(std::string detail) { detail_ = std::move(detail); }
  std::string ChooseFirmwareFile(const std::string& filterTitle,
                                 const std::string& pattern) override;
  int AskQuestion(const WideText& title, const WideText& text) override;
  // Refusals are told by the command, with the reason.
  void ShowHint(const WideText&, const WideText&) override {}

 private:
  std::string path_;
  bool yes_;
  std::string detail_;
};

}  // namespace velkor::cli
