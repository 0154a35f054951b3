// A thread of its own for calls into a library that may never return, and
// a caller that waits for each call at most a given time.
//
// A call that overruns leaves the worker stuck: it is given nothing more,
// every later call gives up at once, and at destruction the thread is let go
// instead of joined, so that nobody ever waits on it again. The worker is
// driven from one thread (the main loop's).
#pragma once

#include <chrono>
#include <deque>
#include <functional>
#include <future>
#include <memory>
#include <optional>
#include <thread>

namespace ztk::desktop {

class BoundedWorker {
 public:
  BoundedWorker() = default;
  ~BoundedWorker();
  BoundedWorker(const BoundedWorker&) = delete;
  BoundedWorker& operator=(const BoundedWorker&) = delete;

  // Runs `job` on the worker and waits for it at most `limit`. Nothing when
  // the job overran or an earlier one did; the job's exception is rethrown
  // here. The job owns what it uses: it may still be running after this
  // returns.
  template <class T>
  std::optional<T> run(std::function<T()> job, std::chrono::milliseconds limit);

  bool stuck() const { return stuck_; }

 private:
  // Shared with the thread, which may outlive this object once stuck.
  struct Queue;
  static void serve(const std::shared_ptr<Queue>& queue);
  void post(std::function<void()> task);

  std::shared_ptr<Queue> queue_;
  std::thread thread_;
  bool stuck_ = false;
};

template <class T>
std::optional<T> BoundedWorker::run(std::function<T()> job, std::chrono::milliseconds limit) {
  if (stuck_) return std::nullopt;
  auto task = std::make_shared<std::packaged_task<T()>>(std::move(job));
  std::future<T> result = task->get_future();
  post([task] { (*task)(); });
  if (result.wait_for(limit) != std::future_status::ready) {
    stuck_ = true;
    return std::nullopt;
  }
  return result.get();
}

}  // namespace ztk::desktop
