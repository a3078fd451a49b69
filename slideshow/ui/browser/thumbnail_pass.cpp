#include "slideshow/ui/browser/thumbnail_pass.h"

#include <QMetaObject>
#include <QMutex>
#include <QMutexLocker>
#include <QThread>

#include <algorithm>
#include <utility>

// What the workers share with the pass: the jobs still wanted (a copy of waiting_ that the
// workers may read), and the decode counts.
struct TThumbnailPass::Shared {
  mutable QMutex mutex;
  QSet<quint64> wanted;
  bool counting = false;  // guarded by the mutex, as the rest
  QHash<QString, int> decodes;

  // Called by a worker before it decodes: false for an abandoned job.
  bool Start(quint64 job, const QString& path) {
    QMutexLocker lock(&mutex);
    if (!wanted.contains(job)) return false;
    if (counting) ++decodes[path];
    return true;
  }
};

TThumbnailPass::TThumbnailPass(QObject* parent)
    : QObject(parent), shared_(std::make_shared<Shared>()) {
  pool_.setMaxThreadCount(std::max(1, QThread::idealThreadCount()));
}

TThumbnailPass::~TThumbnailPass() {
  {
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.clear();
  }
  pool_.clear();
  pool_.waitForDone();
}

quint64 TThumbnailPass::Add(const picture_list_thumbnail::request& request) {
  const quint64 job = ++next_job_;
  waiting_.insert(job);
  {
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.insert(job);
  }
  std::shared_ptr<Shared> shared = shared_;
  pool_.start([this, shared, job, request] {
    // An abandoned job does no work and sends nothing.
    if (!shared->Start(job, request.path)) return;
    picture_list_thumbnail::result made = picture_list_thumbnail::make(request);
    // The pass outlives its workers (its destructor waits for them), so it can be posted to.
    QMetaObject::invokeMethod(
        this, [this, job, made = std::move(made)]() mutable { Arrived(job, std::move(made)); },
        Qt::QueuedConnection);
  });
  return job;
}

quint64 TThumbnailPass::Offer(picture_list_thumbnail::result made) {
  const quint64 job = ++next_job_;
  results_.insert(job, std::move(made));
  return job;
}

void TThumbnailPass::Restart(const QSet<quint64>& keep) {
  waiting_.intersect(keep);
  for (auto it = results_.begin(); it != results_.end();) {
    if (keep.contains(it.key())) ++it;
    else it = results_.erase(it);
  }
  QMutexLocker lock(&shared_->mutex);
  shared_->wanted = waiting_;
}

void TThumbnailPass::Arrived(quint64 job, picture_list_thumbnail::result made) {
  if (!waiting_.remove(job)) return;  // abandoned while it was being made
  {
    QMutexLocker lock(&shared_->mutex);
    shared_->wanted.remove(job);
  }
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
  if (waiting_.isEmpty()) results_.clear();
}

void TThumbnailPass::CountDecodes(bool on) {
  QMutexLocker lock(&shared_->mutex);
  shared_->counting = on;
  shared_->decodes.clear();
}

QHash<QString, int> TThumbnailPass::DecodeCounts() const {
  QMutexLocker lock(&shared_->mutex);
  return shared_->decodes;
}
