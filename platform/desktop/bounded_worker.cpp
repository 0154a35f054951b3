#include "platform/desktop/bounded_worker.h"

#include <condition_variable>
#include <mutex>

namespace ztk::desktop {

struct BoundedWorker::Queue {
  std::mutex mutex;
  std::condition_variable changed;
  std::deque<std::function<void()>> tasks;
  bool quit = false;
};

BoundedWorker::~BoundedWorker() {
  if (!thread_.joinable()) return;
  {
    std::lock_guard lock(queue_->mutex);
    queue_->quit = true;
  }
  queue_->changed.notify_one();
  // A stuck thread may never come back; it keeps its own share of the queue.
  if (stuck_) {
    thread_.detach();
  } else {
    thread_.join();
  }
}

void BoundedWorker::post(std::function<void()> task) {
  // Started on first use: a run that never needs the worker has no thread.
  if (!thread_.joinable()) {
    queue_ = std::make_shared<Queue>();
    thread_ = std::thread([queue = queue_] { serve(queue); });
  }
  {
    std::lock_guard lock(queue_->mutex);
    queue_->tasks.push_back(std::move(task));
  }
  queue_->changed.notify_one();
}

void BoundedWorker::serve(const std::shared_ptr<Queue>& queue) {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(queue->mutex);
      queue->changed.wait(lock, [&] { return queue->quit || !queue->tasks.empty(); });
      if (queue->quit) return;
      task = std::move(queue->tasks.front());
      queue->tasks.pop_front();
    }
    task();
  }
}

}  // namespace ztk::desktop
