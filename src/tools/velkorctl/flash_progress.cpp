#include "tools/velkorctl/flash_progress.h"

#include <algorithm>
#include <cstring>

#include "core/util/text.h"

namespace velkor::cli {

namespace {

constexpr int kBarWidth = 30;

// The flow's texts carry blank lines for a dialog; a terminal line takes
// them as spaces.
std::string OneLine(const WideText& text) {
  std::string line = Utf8FromUtf16(text);
  std::string out;
  for (char c : line) {
    if (c == '\n' || c == '\r') {
      if (!out.empty() && out.back() != ' ') out += ' ';
    } else {
      out += c;
    }
  }
  return out;
}

}  // namespace

void FlashProgress::ShowStatus(const std::string&, int textId, const WideText& text) {
  shown_.push_back(textId);
  status_ = OneLine(text);
  progress_shown_ = false;
  if (style_ == Style::Lines) {
    std::fprintf(out_, "%s\n", status_.c_str());
    std::fflush(out_);
  } else if (style_ == Style::Bar) {
    Draw();
  }
}

void FlashProgress::SetProgressRange(const std::string&, int minimum, int maximum) {
  minimum_ = minimum;
  maximum_ = maximum;
  drawn_percent_ = -1;
  progress_shown_ = true;
}

void FlashProgress::SetProgressPosition(const std::string&, int position) {
  position_ = std::clamp(position, minimum_, std::max(minimum_, maximum_));
  const int percent = Percent();
  const bool first = !progress_shown_;
  progress_shown_ = true;
  if (style_ == Style::Bar) {
    if (first || percent != drawn_percent_) Draw();
  } else if (style_ == Style::Lines) {
    // A line per tenth: enough to see it move, few enough for a log.
    if (percent / 10 > std::max(drawn_percent_, 0) / 10) {
      std::fprintf(out_, "%s %d%%\n", status_.c_str(), percent);
      std::fflush(out_);
      drawn_percent_ = percent;
    }
  }
}

int FlashProgress::ProgressPosition(const std::string&) const { return position_; }

int FlashProgress::ProgressMaximum(const std::string&) const { return maximum_; }

int FlashProgress::Percent() const {
  if (maximum_ <= minimum_) return 0;
  const long long done = static_cast<long long>(position_) - minimum_;
  return static_cast<int>(done * 100 / (static_cast<long long>(maximum_) - minimum_));
}

void FlashProgress::Draw() {
  // Back to the start of the line and clear it: a shorter status text
  // leaves nothing of a longer one behind.
  std::fprintf(out_, "\r\033[K%s", status_.c_str());
  if (progress_shown_) {
    const int percent = Percent();
    const int filled = percent * kBarWidth / 100;
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kBarWidth - filled), '-');
    std::fprintf(out_, " [%s] %3d%%", bar.c_str(), percent);
    drawn_percent_ = percent;
  }
  std::fflush(out_);
  line_open_ = true;
}

void FlashProgress::EndLine() {
  if (!line_open_) return;
  std::fputc('\n', out_);
  std::fflush(out_);
  line_open_ = false;
}

bool FlashProgress::Reached(int textId) const {
  return std::find(shown_.begin(), shown_.end(), textId) != shown_.end();
}

std::string FlashPrompt::ChooseFirmwareFile(const std::string&, const std::string&) {
  return path_;
}

int FlashPrompt::AskQuestion(const WideText& title, const WideText& text) {
  if (yes_) return kAnswerYes;
  std::fprintf(stderr, "%s: %s\n%s [y/N] ", Utf8FromUtf16(title).c_str(), detail_.c_str(),
               OneLine(text).c_str());
  std::fflush(stderr);
  // A signal ends the read (no restart) and counts as "no", as does the
  // end of the input.
  char answer[64] = {};
  if (!std::fgets(answer, sizeof answer, stdin)) {
    std::fputc('\n', stderr);
    return 0;
  }
  const std::string_view word = TrimBlanks(std::string_view(answer, std::strlen(answer)));
  return EqualsNoCase(word, "y") || EqualsNoCase(word, "yes") ? kAnswerYes : 0;
}

}  // namespace velkor::cli
