#include "core/update/update_hooks.h"

#include <utility>

#include "core/texts/text_tables.h"

namespace velkor {

void UpdateHooks::Route(UpdatePage* page, std::string stateElement, std::string progressElement) {
  page_ = page;
  state_ = stateElement.empty() ? kDefaultStateElement : std::move(stateElement);
  progress_ = progressElement.empty() ? kDefaultProgressElement : std::move(progressElement);
}

void UpdateHooks::StatusText(int textId) {
  last_status_ = textId;
  if (page_) page_->ShowStatus(state_, textId, TextById(textId));
}

void UpdateHooks::ProgressStart(int minimum, int maximum, int position) {
  if (!page_) return;
  page_->SetProgressRange(progress_, minimum, maximum);
  page_->SetProgressPosition(progress_, position);
}

void UpdateHooks::ProgressSet(int position) {
  if (page_) page_->SetProgressPosition(progress_, position);
}

void UpdateHooks::ProgressAdd(int step) {
  if (page_) page_->SetProgressPosition(progress_, page_->ProgressPosition(progress_) + step);
}

void UpdateHooks::ProgressDone() {
  if (page_) page_->SetProgressPosition(progress_, page_->ProgressMaximum(progress_));
}

}  // namespace velkor
