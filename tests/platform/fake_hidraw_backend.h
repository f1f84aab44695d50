// hidapi and usbfs replaced for the hidraw controller's tests: nodes whose
// input reports the test sends, whose reads can fail, whose opens can be
// refused, and whose feature reports answer what the test sets.
#pragma once

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "platform/hidraw/hidraw_io.h"

namespace velkor::test {

// What the fake backend knows, shared with the test.
struct FakeWorld {
  std::mutex mutex;
  std::condition_variable changed;
  std::map<std::string, std::deque<Bytes>> reports;  // per node, for its readers
  std::map<std::string, bool> failed;                // a node whose reads fail
  std::map<std::string, int> openErrors;
  std::map<std::string, int> openHandles;
  std::vector<Bytes> written;
  // Feature report answers by node and report id (id first); other ids
  // answer one byte 0xAB.
  std::map<std::pair<std::string, std::uint8_t>, Bytes> features;
  std::map<std::string, int> featureGets;

  void Send(const std::string& node, Bytes report) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      reports[node].push_back(std::move(report));
    }
    changed.notify_all();
  }
  void Fail(const std::string& node) {
    {
      std::lock_guard<std::mutex> lock(mutex);
      failed[node] = true;
    }
    changed.notify_all();
  }
  int OpenHandles(const std::string& node) {
    std::lock_guard<std::mutex> lock(mutex);
    return openHandles[node];
  }
};

class FakeHandle : public HidrawHandle {
 public:
  FakeHandle(std::shared_ptr<FakeWorld> world, std::string node)
      : world_(std::move(world)), node_(std::move(node)) {
    std::lock_guard<std::mutex> lock(world_->mutex);
    ++world_->openHandles[node_];
  }
  ~FakeHandle() override {
    std::lock_guard<std::mutex> lock(world_->mutex);
    --world_->openHandles[node_];
  }
  int Read(MutableByteView buffer, int timeoutMs) override {
    std::unique_lock<std::mutex> lock(world_->mutex);
    auto& queue = world_->reports[node_];
    world_->changed.wait_for(lock, std::chrono::milliseconds(timeoutMs),
                             [&] { return !queue.empty() || world_->failed[node_]; });
    if (world_->failed[node_]) return -1;
    if (queue.empty()) return 0;
    const Bytes report = std::move(queue.front());
    queue.pop_front();
    std::copy(report.begin(), report.end(), buffer.begin());
    return static_cast<int>(report.size());
  }
  int Write(ByteView report) override {
    std::lock_guard<std::mutex> lock(world_->mutex);
    world_->written.emplace_back(report.begin(), report.end());
    return static_cast<int>(report.size());
  }
  int GetFeature(MutableByteView report) override {
    std::lock_guard<std::mutex> lock(world_->mutex);
    ++world_->featureGets[node_];
    const auto it = world_->features.find({node_, report[0]});
    if (it == world_->features.end()) {
      report[1] = 0xAB;
      return 2;
    }
    const std::size_t n = std::min(report.size(), it->second.size());
    std::copy_n(it->second.begin(), n, report.begin());
    return static_cast<int>(n);
  }
  int SendFeature(ByteView report) override { return static_cast<int>(report.size()); }

 private:
  std::shared_ptr<FakeWorld> world_;
  std::string node_;
};

class FakeBackend : public HidrawBackend {
 public:
  explicit FakeBackend(std::shared_ptr<FakeWorld> world) : world_(std::move(world)) {}
  std::unique_ptr<HidrawHandle> Open(const std::string& path, int& error) override {
    {
      std::lock_guard<std::mutex> lock(world_->mutex);
      auto it = world_->openErrors.find(path);
      if (it != world_->openErrors.end()) {
        error = it->second;
        return nullptr;
      }
    }
    return std::make_unique<FakeHandle>(world_, path);
  }
  std::optional<WideText> ReadString(const std::string& usbNode, int index, int& error) override {
    std::lock_guard<std::mutex> lock(world_->mutex);
    auto it = world_->openErrors.find(usbNode);
    if (it != world_->openErrors.end()) {
      error = it->second;
      return std::nullopt;
    }
    return index == 2 ? std::optional<WideText>(u"Velkor K7") : std::nullopt;
  }

 private:
  std::shared_ptr<FakeWorld> world_;
};

}  // namespace velkor::test
