#include "slideshow/ui/browser/thumbnail_pass.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

// What the workers share with the pass: the generation they must still belong to, and the
// decode counts.
struct TThumbnailPass::Shared {
  std::atomic<quint64> generation{1};
  std::atomic<bool> counting{false};
  mutable QMutex mutex;
  QHash<QString, int> decodes;
};

TThumbnailPass::TThumbnailPass(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

TThumbnailPass::~TThumbnailPass() {
  shared_->generation.store(0);
  pool_.clear();
  pool_.waitForDone();
}

quint64 TThumbnailPass::Add(const picture_list_thumbnail::request& request) {
  const quint64 job = ++next_job_;
  const quint64 generation = generation_;
  ++outstanding_;
  std::shared_ptr<Shared> shared = shared_;
  pool_.start([this, shared, generation, job, request] {
    // A job of an abandoned generation does no work; its (empty) result is thrown away.
    picture_list_thumbnail::result made;
    if (shared->generation.load() == generation) {
      if (shared->counting.load()) {
        QMutexLocker lock(&shared->mutex);
        ++shared->decodes[request.path];
      }
      made = picture_list_thumbnail::make(request);
    }
    // The pass outlives its workers (its destructor waits for them), so it can be posted to.
    QMetaObject::invokeMethod(
        this, [this, generation, job, made = std::move(made)]() mutable {
          Arrived(generation, job, std::move(made));
        },
        Qt::QueuedConnection);
  });
  return job;
}

void TThumbnailPass::Restart() {
  ++generation_;
  shared_->generation.store(generation_);
  pool_.clear();
  outstanding_ = 0;
  results_.clear();
}

void TThumbnailPass::Arrived(quint64 generation, quint64 job, picture_list_thumbnail::result made) {
  if (generation != generation_) return;
  --outstanding_;
  results_.insert(job, std::move(made));
  if (OnReady) OnReady();
}

std::optional<picture_list_thumbnail::result> TThumbnailPass::Take(quint64 job) {
  auto found = results_.find(job);
  if (found == results_.end()) return std::nullopt;
  picture_list_thumbnail::result made = std::move(found.value());
  results_.erase(found);
  return made;
}

void TThumbnailPass::DropUnclaimed() {
  if (outstanding_ == 0) results_.clear();
}

void TThumbnailPass::CountDecodes(bool on) {
  QMutexLocker lock(&shared_->mutex);
  shared_->counting.store(on);
  shared_->decodes.clear();
}

QHash<QString, int> TThumbnailPass::DecodeCounts() const {
  QMutexLocker lock(&shared_->mutex);
  return shared_->decodes;
}
