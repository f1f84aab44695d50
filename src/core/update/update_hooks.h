// Where a firmware update shows how it is going: a status caption and a
// progress bar on a page the caller provides (the update window's progress
// page, or the command-line tool's terminal). Without a page nothing is
// drawn, but the last status text is still kept so that the caller learns
// how the transfer ended.
#pragma once

#include <string>

#include "core/util/text.h"

namespace velkor {

// Status texts of a transfer.
inline constexpr int kTextUpdateQuestion = 221;  // "Are you sure to update the firmware?"
inline constexpr int kTextDeviceInitial = 222;   // an attempt begins, loader not yet initialised
inline constexpr int kTextInitialFailed = 223;   // no loader, or initialisation failed
inline constexpr int kTextWriting = 224;         // erase and write begin
inline constexpr int kTextWriteFailed = 225;     // erase or write failed
inline constexpr int kTextVerifying = 226;       // verify begins
inline constexpr int kTextVerifyFailed = 227;    // verify failed
inline constexpr int kTextRebooting = 228;       // restart begins
inline constexpr int kTextRestartFailed = 229;   // the device did not come back
inline constexpr int kTextUpdateDone = 230;      // the device came back

// Element names a page is addressed with when the caller gives none.
inline constexpr const char* kDefaultProgressElement = "Update FW ProgressBar";
inline constexpr const char* kDefaultStateElement = "Update FW State Caption";

// The page behind the hooks. Elements are addressed by name, as the skin
// names them.
class UpdatePage {
 public:
  virtual ~UpdatePage() = default;
  // The state caption shows text `textId` (`text` is that text in the
  // current language).
  virtual void ShowStatus(const std::string& element, int textId, const WideText& text) = 0;
  virtual void SetProgressRange(const std::string& element, int minimum, int maximum) = 0;
  virtual void SetProgressPosition(const std::string& element, int position) = 0;
  virtual int ProgressPosition(const std::string& element) const = 0;
  virtual int ProgressMaximum(const std::string& element) const = 0;
};

class UpdateHooks {
 public:
  // Routes the hooks to `page` (nullptr = nowhere); empty names become the
  // default element names.
  void Route(UpdatePage* page, std::string stateElement, std::string progressElement);
  void Clear() { Route(nullptr, {}, {}); }
  UpdatePage* Page() const { return page_; }

  void StatusText(int textId);
  void ProgressStart(int minimum, int maximum, int position);
  void ProgressSet(int position);
  void ProgressAdd(int step);
  void ProgressDone();

  // The last status text shown since ResetLastStatus (0 = none).
  int LastStatus() const { return last_status_; }
  void ResetLastStatus() { last_status_ = 0; }

 private:
  UpdatePage* page_ = nullptr;
  std::string state_ = kDefaultStateElement;
  std::string progress_ = kDefaultProgressElement;
  int last_status_ = 0;
};

}  // namespace velkor
